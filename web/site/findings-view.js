// The explorer's findings drawn from the data its computation writes (the JSON of
// --json), in words for a teacher who never used a command line: the table of figures with
// every row explained under it, the searches one by one, and what a replay skipped. The
// command line keeps its own labels; these are the page's. Everything is set as text.

import { rules } from './settings.js';

// The findings' types, generated from the schema of the computation's JSON
// (docs/findings.schema.json), which describes every field (npm run generate).
/** @typedef {import('../generated/findings.js').FindingsCell} FindingsCell */
/** @typedef {import('../generated/findings.js').FindingsRow} FindingsRow */
/** @typedef {import('../generated/findings.js').BestPossible} BestPossible */
/** @typedef {import('../generated/findings.js').Findings} Findings */

/**
 * @typedef {{ text: string, span?: number, rows?: number }} HeaderCell
 * @typedef {{ header: string }} RowHead
 * @typedef {object} Drawn
 * @property {string} title the table's name: its caption, and the line shown above it
 * @property {(HeaderCell | null)[][]} header lines of header cells; null under a cell above
 * @property {{ head: RowHead, cells: string[] }[]} rows
 * @property {{ term: string, text: string }[]} explained what each row means, in its order
 * @property {string[]} key how to read the figures, said right by the table: ± and "at most"
 * @property {string[]} notes
 */

/** @param {number} count */
const counted = count => count.toLocaleString('en');
/** @param {number} value @param {number} places */
const fixed = (value, places = 3) => value.toFixed(places);

// What the table's figures are, told before them.
const RuleWords = 'Each column is one way of keeping the table in order (a rule).';
// What a search costs, said wherever a cost is shown. It measures the table's order: what
// a search that stops at the number it looks for would have to look past.
const CostWords =
  'the position where the rule found the number (0 = at the front): how many numbers stood in front of it, which a search that stops at the number must look past';
// A replay searches what was typed, numbers not in the table too.
const NotInTableWords =
  'A search for a number not in the table is left out: it costs every rule the same, since every number is looked at, and no rule moves it.';
const MarginWords =
  'A figure with ± after it is an average and how sure it is: 95 times in 100, the true average lies within that much of it.';
const AtMostWords =
  '“At most” before a figure: the best possible is only estimated here, by a figure never too high, so the true comparison is no more than the figure shown.';

/**
 * The table's name, in words.
 * @param {Findings} found
 */
function titleOf(found) {
  const { settings } = found;
  const size = `${counted(settings.size)} numbers in the table`;
  if (found.trace) {
    return `Search by search: each rule's cost (where it found the number) and its cost so far; ${size}, ${found.searched}`;
  }
  // A table, unlike a trace, always has its runs and accesses, which its type cannot tell.
  if (settings.runs === 1) {
    return `Where the searched number stood (0 = at the front) in one run of ${counted(/** @type {number} */ (settings.accesses))} searches; ${size}, ${found.searched}`;
  }
  return `Where the searched number stood on average (0 = at the front), over ${counted(/** @type {number} */ (settings.runs))} runs of ${counted(/** @type {number} */ (settings.accesses))} searches; ${size}, ${found.searched}`;
}

/**
 * A figure with its 95% interval, where the interval shows at three places.
 * @param {number} value @param {number | undefined} halfWidth
 */
function withInterval(value, halfWidth) {
  return halfWidth !== undefined && fixed(halfWidth) !== fixed(0)
    ? `${fixed(value)} ± ${fixed(halfWidth)}`
    : fixed(value);
}

/**
 * A cell in words, from its figures; the command line's text where a kind is not known.
 * @param {FindingsRow} row @param {FindingsCell} cell
 */
function cellWords(row, cell) {
  if (cell.none === 'not-computed') return 'too slow to work out';
  if (cell.none === 'no-ceiling') return 'no ceiling';
  if (cell.none) return 'does not apply';
  if (row.kind === 'proven' && cell.value !== undefined) return `never above ${cell.value.toLocaleString('en')}`;
  if (cell.settled !== undefined) return cell.settled ? 'yes' : 'not yet';
  if (cell.low !== undefined && cell.high !== undefined) return `between ${fixed(cell.low)} and ${fixed(cell.high)}`;
  if (cell.value === undefined) return cell.text;
  if (row.kind === 'cost') return counted(cell.value);
  const figure = withInterval(cell.value, cell.half_width);
  return cell.at_most ? `at most ${figure}` : figure;
}

/**
 * Why the best possible is not known exactly, in words.
 * @param {BestPossible} best
 */
function notFoundWords(best) {
  const shortcut =
    'the shortcut that finds it exactly for a table this size (every two numbers kept as well placed as they would be on their own, all at once)';
  switch (best.why) {
    case 'bound-unreachable':
      return `${shortcut} was tried every way and cannot work for these searches, and going through every order of the numbers would take too long`;
    case 'search-stopped':
      return `${shortcut} was not found in the time it is given, though it may exist`;
    default:
      return 'working it out exactly would take too long for this many searches';
  }
}

/**
 * What the comparison with the best possible is measured against, in words.
 * @param {Findings} found
 */
function bestWords(found) {
  const best = found.best_possible;
  const meaning =
    "divided by the best possible: the least total cost any method could have had for the same searches, knowing them all in advance (each search costs the number's position, as for the rules, and moving a number one place costs 1). 1.5 means a total cost half as large again as the best possible.";
  if (best.kind === 'exact')
    return `Each rule's total cost ${meaning} Here the best possible is ${counted(best.value ?? 0)}.`;
  if (best.kind === 'bounds')
    return `Each rule's total cost ${meaning} Here the best possible lies between ${counted(best.lower ?? 0)} and ${counted(best.upper ?? 0)}, because ${notFoundWords(best)}; so each figure lies between the two shown.`;
  if (best.kind === 'per-run-lower-bound')
    return `Each run's total cost ${meaning} With this many numbers the best possible of each run is only estimated, by a figure never too high, so each figure is at most what is shown.`;
  return `Each run's total cost ${meaning} The figure is the average over the runs.`;
}

/**
 * What the proven row means, and who proved each of its figures, for the rules compared.
 * @param {Findings} found
 */
function provenWords(found) {
  const proofs = found.rules.flatMap(({ key, name }) => {
    const source = rules.find(rule => rule.key === key)?.source;
    return source ? [`${name}, ${source}`] : [];
  });
  return `The most each rule's total cost can ever be, as so many times the best possible, whatever the searches: proven, where the figures above are measured on these searches alone. "No ceiling" means that searches can always be found that make the rule cost more times the best possible. A ceiling of a rule that tosses coins (BIT, COMB) holds on average over its tosses. No rule that decides without chance can be kept below about 2 in a long table, nor one that tosses coins below 1.5.${
    proofs.length ? ` Proved by: ${proofs.join('; ')}.` : ''
  }`;
}

/**
 * A row's label and what it means, in words.
 * @param {Findings} found @param {FindingsRow} row
 * @returns {{ label: string, explained?: string }}
 */
function rowWords(found, row) {
  // Rows are a table's, which always has its accesses, as a trace has not.
  const oneRun = found.settings.runs === 1;
  const searches = counted(/** @type {number} */ (found.settings.accesses));
  switch (row.kind) {
    case 'checkpoint':
      // Kept on one line where the row labels wrap.
      return { label: `search\u00a0${counted(row.search ?? 0)}` };
    case 'long-run':
      return {
        // A replay of a few searches has no long run to speak of: only its second half.
        label: found.settings.replay ? 'Over the second half' : 'In the long run',
        explained: oneRun
          ? 'Where the searched number stood on average over the second half of the searches.'
          : 'Where the searched number stood on average over the second half of every run.',
      };
    case 'phase-start':
      return {
        label: 'Just after a change',
        explained: `On average over the first ${row.label.replace(/\D+/g, '')} searches after the numbers being searched change: what each change costs a rule.`,
      };
    case 'phase-rest':
      return { label: 'Rest of each phase', explained: 'On average over the other searches, until the next change.' };
    case 'exact':
      return {
        label: 'Worked out exactly',
        explained:
          row.cells[0]?.none === 'not-independent'
            ? 'Does not apply here: an exact figure needs searches drawn at random with fixed chances, and these are not.'
            : 'Where each rule ends up on average, worked out by formula rather than simulated. Frequency count only ever comes closer to its figure; transposition’s takes too long to work out for large tables.',
      };
    case 'overwork':
      return {
        label: 'Extra cost on the way',
        explained: `How much more each rule's searches cost, in all, over a run of ${searches} searches than had it stood at its long-run figure from the start: the price of learning the order.`,
      };
    case 'settled':
      return {
        label: 'Settled by the end?',
        explained:
          '"Yes" where a rule’s last searches came close to its exact figure. "Not yet" means it needed more searches than were made, so its extra cost would be even larger than shown.',
      };
    case 'cost':
      return {
        label: 'Total cost',
        explained: `Each search costs ${CostWords}. A rule's total cost is its searches' costs added up.${
          found.settings.replay ? ` ${NotInTableWords}` : ''
        } The optimal order's figure can be below the best possible's: it starts in its best order at no cost, where the rules and the best possible start from the program's order.`,
      };
    case 'ratio':
      return {
        label: 'Compared with the best possible',
        explained: `${bestWords(found)} The optimal order has no figure: it starts in its best order, at no cost of getting there.`,
      };
    case 'proven':
      return { label: 'What is proven', explained: provenWords(found) };
    default:
      return { label: row.label };
  }
}

/**
 * The trace: each search under every rule, and where one is shown, the best possible's way.
 * @param {Findings} found
 * @returns {Drawn}
 */
function drawnTrace(found) {
  const trace = found.trace ?? [];
  const withBest = trace.length > 0 && trace.every(search => search.best_possible);
  const groups = [...found.rules.map(rule => rule.name), ...(withBest ? ['best possible'] : [])];
  /** @type {HeaderCell} */
  const search = { text: 'Search', rows: 2 };
  /** @type {HeaderCell} */
  const number = { text: 'Number', rows: 2 };
  /** @type {(HeaderCell | null)[]} */
  const top = [search, number];
  /** @type {(HeaderCell | null)[]} */
  const under = [null, null];
  for (const group of groups) {
    top.push({ text: group, span: 2 }, null);
    under.push({ text: 'cost' }, { text: 'cost so far' });
  }
  if (withBest) {
    top.push({ text: 'the best possible’s order', rows: 2 });
    under.push(null);
  }
  const rows = trace.map(step => {
    const cells = [String(step.number)];
    for (const { position, total } of step.rules) cells.push(String(position), String(total));
    const best = step.best_possible;
    if (withBest && best) cells.push(String(best.position), String(best.total), best.arrangement.join(' '));
    return { head: { header: String(step.search) }, cells };
  });
  const best = found.best_possible;
  const notes = [
    `Cost: ${CostWords}. Cost so far: the costs added up, search by search.`,
    withBest
      ? `The best possible (a total cost of ${counted(best.value ?? 0)}) knows every search in advance: before each search it moves numbers into the order shown, at a cost of 1 for each move of a number by one place, and then searches there; its cost so far counts those moves too.`
      : best.kind === 'exact'
        ? `The best possible's total cost is ${counted(best.value ?? 0)}.`
        : `The best possible's total cost lies between ${counted(best.lower ?? 0)} and ${counted(best.upper ?? 0)}: ${notFoundWords(best)}.`,
    ...(found.settings.replay ? [NotInTableWords] : []),
  ];
  return { title: titleOf(found), header: [top, under], rows, explained: [], key: [], notes };
}

/**
 * The findings of a run, or of a trace, drawn as a table in a teacher's words; null where
 * the data is not findings the page knows.
 * @param {unknown} data the parsed JSON
 * @param {{ everySearchElsewhere?: boolean }} [options] leave out the table's searches,
 *   where every search is shown one by one in another table
 * @returns {Drawn | null}
 */
export function drawnFindings(data, { everySearchElsewhere = false } = {}) {
  const found = /** @type {Findings} */ (data);
  if (found?.format !== 'transposition-explore findings' || found.version !== 1) return null;
  if (found.trace) return drawnTrace(found);
  const rules = found.rules.map(rule => ({ text: rule.name }));
  const oneRun = found.settings.runs === 1;
  const shownRows = (found.rows ?? []).filter(row => !(everySearchElsewhere && row.kind === 'checkpoint'));
  /** @type {{ term: string, text: string }[]} */
  const explained = [];
  const rows = shownRows.map(row => {
    const { label, explained: text } = rowWords(found, row);
    if (text) explained.push({ term: label, text });
    return { head: { header: label }, cells: row.cells.map(cell => cellWords(row, cell)) };
  });
  const notes = [RuleWords];
  if (everySearchElsewhere) notes.push('Every search is shown one by one in the next table.');
  else if (!oneRun && shownRows.some(row => row.kind === 'checkpoint'))
    notes.push('Each "search" row gives where the number searched at that point stood, on average over the runs.');
  const key = [];
  if (rows.some(({ cells }) => cells.some(cell => cell.includes(' ± ')))) key.push(MarginWords);
  if (rows.some(({ cells }) => cells.some(cell => cell.startsWith('at most ')))) key.push(AtMostWords);
  return { title: titleOf(found), header: [[{ text: 'When' }, ...rules]], rows, explained, key, notes };
}

/**
 * What a run skipped, in the page's words: one line each.
 * @param {unknown} data the parsed JSON
 * @returns {string[]}
 */
export function warningLines(data) {
  const found = /** @type {Findings | null} */ (data);
  return (found?.warnings ?? []).map(warning => `${warning.source}: ${warning.text}`);
}

/**
 * The table of `drawn` as elements, its text set as text only; each row's header points to
 * what the row means, written under the table: for a screen reader as its description, on
 * the screen as a link that brings it into sight.
 * @param {Drawn} drawn
 * @param {string} idPrefix for the rows' explanations, unique on the page
 * @returns {HTMLTableElement}
 */
export function tableElement(drawn, idPrefix) {
  const table = document.createElement('table');
  const caption = table.createCaption();
  caption.textContent = drawn.title;
  caption.className = 'visually-hidden'; // read out as the table's name; a paragraph shows it
  const head = table.createTHead();
  for (const line of drawn.header) {
    const row = head.insertRow();
    for (const cell of line) {
      if (!cell) continue; // under a cell that spans it
      const made = document.createElement('th');
      made.textContent = cell.text;
      made.scope = (cell.span ?? 1) > 1 ? 'colgroup' : 'col';
      if ((cell.span ?? 1) > 1) made.colSpan = cell.span ?? 1;
      if ((cell.rows ?? 1) > 1) made.rowSpan = cell.rows ?? 1;
      row.append(made);
    }
  }
  const body = table.createTBody();
  const ids = new Map(drawn.explained.map(({ term }, index) => [term, `${idPrefix}-row-${index}`]));
  for (const { head: rowHead, cells } of drawn.rows) {
    const row = body.insertRow();
    const header = document.createElement('th');
    header.scope = 'row';
    const id = ids.get(rowHead.header);
    if (id) {
      header.setAttribute('aria-describedby', id);
      const link = document.createElement('a');
      link.href = `#${id}`;
      link.textContent = rowHead.header;
      // Into sight and into the focus, the address left as it is: it holds the page's run.
      link.addEventListener('click', event => {
        event.preventDefault();
        const meaning = document.getElementById(id);
        meaning?.scrollIntoView({ block: 'center' });
        meaning?.focus({ preventScroll: true });
      });
      header.append(link);
    } else {
      header.textContent = rowHead.header;
    }
    row.append(header);
    for (const text of cells) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
  }
  return table;
}

/**
 * What each row means, as a list of terms under the table.
 * @param {Drawn} drawn @param {string} idPrefix the same as the table's
 * @returns {HTMLDListElement | null}
 */
export function explanationsElement(drawn, idPrefix) {
  if (!drawn.explained.length) return null;
  const list = document.createElement('dl');
  list.className = 'explained';
  drawn.explained.forEach(({ term, text }, index) => {
    const name = document.createElement('dt');
    name.textContent = term;
    const meaning = document.createElement('dd');
    meaning.id = `${idPrefix}-row-${index}`;
    meaning.tabIndex = -1;
    meaning.textContent = text;
    list.append(name, meaning);
  });
  return list;
}
