// The search played step by step in the table view: the cells compared one after another
// from the front, then the found number's exchange with its neighbour, or a miss that
// compares every cell. It is driven by the turns the table view reads off the program's
// output (the table before and after, and the position reported): the exchange shown is
// the program's own next table, and the comparisons are those a search from the front makes
// to reach the position the program reported.
import { SlideTime, slide } from './table-view.js';

// Milliseconds each step stays on screen, at each speed.
/** @type {Readonly<Record<string, number>>} */
const Speeds = Object.freeze({ slow: 1400, normal: 800, fast: 300 });
// The key that takes one step: it types nothing into the program, at the terminal or in
// the field, and no browser gives it a meaning of its own.
const StepKey = 'F2';

/**
 * @typedef {{ before: string[], after: string[], found: { from: number, to: number } | null }} Turn
 * @typedef {{ kind: 'compare' | 'exchange' | 'missed', position: number, words: string }} Step
 */

/**
 * A list in words: "11, 1 and 7".
 * @param {string[]} items
 */
const listed = items => (items.length < 2 ? items.join('') : `${items.slice(0, -1).join(', ')} and ${items.at(-1)}`);

/**
 * The steps of a turn, in the order they are shown.
 * @param {Turn} turn
 * @returns {Step[]}
 */
function stepsOf({ before, after, found }) {
  /** @type {Step[]} */
  const steps = [];
  const value = found ? after[found.to] : null;
  const last = found ? found.from : before.length - 1;
  for (let position = 0; position <= last; position++) {
    const words =
      found && position === found.from
        ? `Position ${position}: ${value}, found at position ${position}.`
        : `Position ${position}: ${before[position]}, not ${value ?? 'the number searched for'}.`;
    steps.push({ kind: 'compare', position, words });
  }
  if (found && found.from !== found.to) {
    const words = `${value} and ${before[found.to]} exchange places: ${value} is now at position ${found.to}.`;
    steps.push({ kind: 'exchange', position: found.to, words });
  } else if (found) {
    steps[steps.length - 1].words += ' It is at the front already, so it stays there.';
  } else {
    steps.push({ kind: 'missed', position: -1, words: `Not in the table: all ${before.length} compared.` });
  }
  return steps;
}

/**
 * One sentence for the whole search, for whoever hears the page rather than watches it.
 * @param {Turn} turn
 */
function sentenceOf({ before, found }) {
  if (!found) return `Compared with all ${before.length} numbers in turn (${listed(before)}): not in the table.`;
  const compared = before.slice(0, found.from + 1);
  const count = `${compared.length} comparison${compared.length === 1 ? '' : 's'}`;
  const then = found.from === found.to ? 'it stays at the front' : `moved forward to position ${found.to}`;
  return `Compared with ${listed(compared)}: found at position ${found.from} after ${count}, ${then}.`;
}

export class StepsView {
  #on = false;
  /** @type {Turn | null} */
  #turn = null; // the turn being played, or the last one, to play again
  /** @type {Step[]} */
  #steps = [];
  #at = -1; // the step shown; -1 when none is
  #timer = 0;
  /** @type {{ cell: HTMLElement, parts: string[], found: boolean }[]} */
  #drawn = []; // the cells as the table view left them, to be put back at the end

  /**
   * @param {{ table: HTMLElement, cells: HTMLElement, caption: HTMLElement, controls: HTMLElement,
   *   play: HTMLButtonElement, next: HTMLButtonElement, speed: HTMLSelectElement,
   *   say: (sentence: string) => void }} elements
   */
  constructor({ table, cells, caption, controls, play, next, speed, say }) {
    this.table = table;
    this.cells = cells;
    this.caption = caption;
    this.controls = controls;
    this.playButton = play;
    this.speed = speed;
    this.say = say;
    play.addEventListener('click', () => this.playOrPause());
    next.addEventListener('click', () => this.next());
    // Wherever the focus is, the terminal included: the key is taken before the terminal
    // could send it on to the program.
    addEventListener(
      'keydown',
      event => {
        if (event.key !== StepKey || !this.#on) return;
        event.preventDefault();
        event.stopPropagation();
        this.next();
      },
      { capture: true },
    );
    this.#state('idle');
  }

  get on() {
    return this.#on;
  }

  /** @param {boolean} on */
  set on(on) {
    this.#on = on;
    this.controls.hidden = !on;
    if (!on) this.finish();
  }

  /**
   * Takes a turn the table view has just drawn, and plays it from its first step.
   * @param {Turn} turn
   */
  turn(turn) {
    // The table view has drawn the new turn over whatever was playing: that is dropped, not
    // put back.
    this.#drop();
    this.#turn = turn;
    if (!this.#on) return;
    this.say(sentenceOf(turn));
    this.#start(false);
  }

  // Play, or pause what plays; with nothing playing, the last search again.
  playOrPause() {
    if (this.#at < 0) {
      if (this.#turn) this.#start(false);
    } else if (this.#timer) {
      this.#pause();
    } else {
      this.#schedule();
      this.#state('playing');
    }
  }

  // One step on, and paused there; with nothing playing, the last search from its start.
  next() {
    if (this.#at < 0) {
      if (this.#turn) this.#start(true);
      return;
    }
    this.#pause();
    this.#advance();
  }

  // Ends the steps at once, the table as the table view drew it.
  finish() {
    const drawn = this.#drawn;
    if (!this.#drop()) return;
    this.cells.replaceChildren(...drawn.map(({ cell }) => cell));
    for (const { cell, parts, found } of drawn) {
      cell.classList.toggle('found', found);
      parts.forEach((text, index) => (cell.children[index].textContent = text));
    }
  }

  // Stops the steps where they are, the cells left in their places; whether any played.
  #drop() {
    clearTimeout(this.#timer);
    this.#timer = 0;
    if (this.#at < 0) return false;
    this.#at = -1;
    for (const cell of this.cells.children) {
      cell.getAnimations().forEach(animation => animation.finish());
      cell.classList.remove('comparing', 'passed', 'match');
    }
    this.#drawn = [];
    this.caption.textContent = '';
    delete this.table.dataset.step;
    this.#state('idle');
    return true;
  }

  // Forgets the last search: the program started again.
  reset() {
    this.finish();
    this.#turn = null;
  }

  /** @param {boolean} paused */
  #start(paused) {
    const cells = /** @type {HTMLElement[]} */ ([...this.cells.children]);
    // Whatever the table view set sliding stops where it ends: the steps start from the
    // table as it stood before the search.
    cells.forEach(cell => cell.getAnimations().forEach(animation => animation.cancel()));
    this.#drawn = cells.map(cell => ({
      cell,
      parts: [...cell.children].map(part => part.textContent ?? ''),
      found: cell.classList.contains('found'),
    }));
    this.#steps = stepsOf(/** @type {Turn} */ (this.#turn));
    this.#at = -1;
    this.#advance();
    if (paused) this.#state('paused');
    else {
      this.#schedule();
      this.#state('playing');
    }
  }

  #pause() {
    clearTimeout(this.#timer);
    this.#timer = 0;
    if (this.#at >= 0) this.#state('paused');
  }

  #schedule() {
    clearTimeout(this.#timer);
    this.#timer = window.setTimeout(() => {
      this.#timer = 0;
      this.#advance();
      if (this.#at >= 0) this.#schedule();
    }, Speeds[this.speed.value] ?? Speeds.normal);
  }

  // The next step drawn; past the last, the steps end.
  #advance() {
    if (this.#at + 1 >= this.#steps.length) {
      this.finish();
      return;
    }
    this.#at += 1;
    this.#draw(this.#steps[this.#at]);
  }

  /** @param {Step} step */
  #draw(step) {
    const turn = /** @type {Turn} */ (this.#turn);
    const byValue = new Map(this.#drawn.map(({ cell }) => [cell.dataset.value, cell]));
    const order = step.kind === 'exchange' ? turn.after : turn.before;
    const cells = order.map(value => /** @type {HTMLElement} */ (byValue.get(value)));
    const from = step.kind === 'exchange' ? new Map(cells.map(cell => [cell, cell.getBoundingClientRect()])) : null;
    if (cells.some((cell, position) => this.cells.children[position] !== cell)) this.cells.replaceChildren(...cells);
    const matched = turn.found ? turn.after[turn.found.to] : null;
    for (const [position, cell] of cells.entries()) {
      const value = cell.dataset.value;
      const compared = step.kind === 'missed' || (step.kind === 'compare' && position < step.position);
      const current = step.position === position;
      cell.classList.remove('found');
      cell.classList.toggle('passed', compared && !current);
      cell.classList.toggle('comparing', current);
      cell.classList.toggle('match', current && value === matched);
      const [spoken, , place, mark] = cell.children;
      place.textContent = String(position);
      mark.textContent = current && value === matched ? 'found' : current ? 'not it' : '';
      spoken.textContent = `position ${position}: ${value}`;
    }
    this.caption.textContent = step.words;
    this.table.dataset.step = `${step.kind} ${step.position}`;
    if (!from || matchMedia('(prefers-reduced-motion: reduce)').matches) return;
    const duration = Math.min(SlideTime, (Speeds[this.speed.value] ?? Speeds.normal) / 2);
    for (const [cell, box] of from) slide(cell, box, duration);
  }

  /** @param {'idle' | 'playing' | 'paused'} state */
  #state(state) {
    this.table.dataset.steps = state;
    this.playButton.textContent = state === 'playing' ? 'Pause' : 'Play';
  }
}
