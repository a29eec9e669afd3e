// The cost so far, beside the table: the searches made, transposition's cost for them (the
// positions reported, added up), what move-to-front's and frequency count's would have been
// for the same searches, and the best possible; and, a click away, what a search costs.
// With a rule chosen to make pay, what the searches have made it cost over the best possible,
// beside what is proven of it. The figures are the explorer's replay
// of the numbers searched for, computed in its worker after each search is shown, so that
// the next prompt never waits for them; a search made while one is computed is counted in
// the next.
import { runInWorker } from './explore-run.js';
import { LearningRules, paidRule } from './learning-rules.js';
import { payPrompt, payWords, ratioOf } from './pay-words.js';
import { listed } from './step-words.js';

/** @typedef {import('./explore-worker.js').Done} Done */
/** @typedef {import('./findings-view.js').Findings} Findings */
/** @typedef {import('./findings-view.js').BestPossible} BestPossible */
/** @typedef {import('./pay-words.js').Ratio} Ratio */

/**
 * @typedef {{ exact: number } | { lower: number, upper: number }} Best
 * @typedef {{ searches: number, costs: { name: string, cost: number }[], best: Best, size: number,
 *   paid: Ratio | null }} Figures
 */

/**
 * The figures, from the explorer's findings as data: its replay's searches, the cost row of
 * each rule, the best possible, exact or between its bounds, and the ratio of the rule chosen
 * to make pay, where one is. Null where the findings hold no replay to speak of, or lack one
 * of the costs or the best possible.
 * @param {Findings | null} findings
 * @param {string} [paid] the key of the rule chosen to make pay, or '' for none
 * @returns {Figures | null}
 */
export function figuresFromFindings(findings, paid = '') {
  const costs = findings?.rows?.find(row => row.kind === 'cost');
  const best = findings?.best_possible;
  if (!findings || !costs || !best) return null;
  const compared = LearningRules.map(({ key, name }) => ({
    name,
    cost: costs.cells[findings.rules.findIndex(rule => rule.key === key)]?.value,
  }));
  const bestFigures = bestFiguresOf(best);
  if (!compared.length || compared.some(({ cost }) => cost === undefined) || !bestFigures) return null;
  return {
    // A cost row is a table's, which always has its accesses, as a trace has not.
    searches: /** @type {number} */ (findings.settings.accesses),
    costs: compared.map(({ name, cost }) => ({ name, cost: /** @type {number} */ (cost) })),
    best: bestFigures,
    size: findings.settings.size,
    paid: paid ? ratioOf(findings, paid) : null,
  };
}

/**
 * The best possible's figures: exact, or its bounds; null where they are missing.
 * @param {BestPossible} best
 * @returns {Best | null}
 */
function bestFiguresOf({ kind, value, lower, upper }) {
  if (kind === 'exact') return value === undefined ? null : { exact: value };
  return lower === undefined || upper === undefined ? null : { lower, upper };
}

const count = (/** @type {number} */ value) => value.toLocaleString('en');

/**
 * The line in words, for someone who never saw the explorer's table.
 * @param {Figures} figures
 */
export function costWords({ searches, costs, best }) {
  const made = `${count(searches)} search${searches === 1 ? '' : 'es'}`;
  const possible =
    'exact' in best
      ? `the best possible is ${count(best.exact)}`
      : `the best possible lies between ${count(best.lower)} and ${count(best.upper)}`;
  const [own, ...others] = costs;
  const would = others.map(({ name, cost }, at) => `${name}'s ${at ? '' : 'would have been '}${count(cost)}`);
  return `After ${made}, ${own?.name}'s cost is ${count(own?.cost ?? 0)}; ` + `${listed(would)}, and ${possible}.`;
}

/**
 * What the figures measure, said under them for a teacher. The program itself compares every
 * number on each search; the cost is what the table's order makes a search pay that stops at
 * the number it looks for.
 * @param {number} size the numbers in the table
 */
export function costMeaning(size) {
  return (
    'A search costs the position where the number is found (0 at the front): how many numbers stand in front of it, ' +
    'which a search that stops at the number must look past. A rule’s cost is its searches’ costs added up. ' +
    `A number not in the table is left out: every rule looks at all ${count(size)} numbers for it, and none moves it.`
  );
}

// The explorer's arguments for a replay of the numbers typed, every rule compared where the
// rule to make pay is not among the usual ones; the page's computation writes its findings as
// data every time.
/** @param {ReturnType<typeof paidRule>} paid */
const costArgs = paid => ['--replay', '-', ...(paid && !paid.usual ? ['--compare', 'all'] : [])];

export class CostLine {
  /** @type {Worker | null} */
  #worker = null;
  #running = false;
  #again = false; // searches were made while the last were computed
  #generation = 0; // a fresh program starts a fresh count

  /**
   * searched() gives the numbers searched for in the turns shown so far, paid() the key of the
   * rule chosen to make pay ('' for none), whose words go in `pay`; meaning is the disclosure
   * that says what the figures measure, its body the paragraph inside it.
   * @param {{ line: HTMLElement, pay: HTMLElement, meaning: HTMLDetailsElement, meaningBody: HTMLElement,
   *   searched: () => string[], paid: () => string, worker: () => Worker,
   *   program: () => Promise<WebAssembly.Module> }} parts
   */
  constructor({ line, pay, meaning, meaningBody, searched, paid, worker, program }) {
    this.line = line;
    this.pay = pay;
    this.meaning = meaning;
    this.meaningBody = meaningBody;
    this.searchedSoFar = searched;
    this.paidKey = paid;
    this.newWorker = worker;
    this.program = program;
  }

  // Shows the figures, the one place the line is written.
  /** @param {Figures} figures */
  showFigures(figures) {
    this.line.textContent = costWords(figures);
    this.meaningBody.textContent = costMeaning(figures.size);
    this.line.hidden = false;
    this.meaning.hidden = false;
    this.line.dataset.searches = String(figures.searches);
    this.#showPaid(figures);
  }

  // The words of the rule chosen to make pay: its ratio for the searches figured, or, before
  // any, what to do. Written only when they change, as a screen reader hears each change.
  /** @param {Figures | null} figures */
  #showPaid(figures) {
    const rule = paidRule(this.paidKey());
    const words = !rule
      ? ''
      : figures?.paid
        ? payWords({ searches: figures.searches, rule, ratio: figures.paid })
        : payPrompt(rule);
    if (this.pay.textContent !== words) this.pay.textContent = words;
  }

  // Told when the student has chosen a rule to make pay, or none: its words at once where no
  // search has been made, else with the figures of the searches so far, which follow; a
  // replay under way for the rule chosen before is shown by neither.
  chosen() {
    if (!this.paidKey() || !this.searchedSoFar().length) this.#showPaid(null);
    this.searched();
  }

  // Compiles the computation and starts its worker, ahead of the first search.
  prepare() {
    this.program().catch(() => {});
    this.#worker ??= this.newWorker();
  }

  // Told after each reply is on screen: the figures for all the searches so far follow.
  searched() {
    if (!this.searchedSoFar().length) return;
    if (this.#running) {
      this.#again = true;
      return;
    }
    this.#run();
  }

  reset() {
    this.#generation += 1;
    this.#again = false;
    // The last words stay, unseen, keeping the line's room.
    this.line.hidden = true;
    this.meaning.hidden = true;
    delete this.line.dataset.searches;
    this.#showPaid(null);
  }

  async #run() {
    this.#running = true;
    this.#again = false;
    const generation = this.#generation;
    const paid = this.paidKey();
    const input = this.searchedSoFar().join('\n');
    try {
      const worker = (this.#worker ??= this.newWorker());
      // A run that failed in the worker leaves the line hidden; a worker that failed is dropped.
      /** @type {Done | null} */
      const done = await new Promise((resolve, reject) =>
        runInWorker(
          worker,
          this.program(),
          { args: costArgs(paidRule(paid)), input },
          { done: resolve, failed: () => resolve(null), broken: message => reject(new Error(message)) },
        ),
      );
      const figures = done?.status === 0 && done.json ? figuresFromFindings(JSON.parse(done.json), paid) : null;
      // Figures for a rule no longer chosen wait for those of the one chosen since.
      if (generation === this.#generation && paid === this.paidKey()) {
        if (figures) this.showFigures(figures);
        else this.line.hidden = this.meaning.hidden = true;
      }
    } catch {
      // A worker that failed is not kept; the line waits for the next search.
      this.#worker?.terminate();
      this.#worker = null;
    }
    this.#running = false;
    if (this.#again) this.#run();
  }
}
