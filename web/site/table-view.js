// The table drawn large beside the terminal, for a class on a projector: the table as a
// search left it, drawn from that turn as the page read it, with the number found marked and
// a line in words under it. Cells are kept per value, so that a number's cell travels to its
// new place.

import { TableSize } from './contract.js';

/** @typedef {import('./dialogue-reader.js').Turn} Turn */

// What the line under the table says after a turn, in words for someone who never saw the
// program's own texts.
/** @param {Turn} turn */
function wordsOf({ read, reported, last }) {
  if (read.kind === 'none') return 'The input has ended, so nothing was searched for. Searching has ended.';
  if (read.kind === 'unreadable') return `“${read.text}” is not a number, so nothing was searched for.`;
  const from = reported.at(-1);
  if (from === undefined && last) return `${read.value} is not in the table, and it ends the searching.`;
  if (from === undefined) return `${read.value} is not in the table: only the numbers 1 to ${TableSize} are in it.`;
  if (from === 0) return `${read.value} was found at position 0, the front: it stays there.`;
  return `${read.value} was found at position ${from} and moved forward to position ${from - 1}.`;
}

export class TableView {
  /**
   * @param {object} places
   * @param {HTMLElement} places.cells
   * @param {HTMLElement} places.location
   */
  constructor({ cells, location }) {
    this.cells = cells;
    this.location = location;
  }

  reset() {
    this.cells.replaceChildren();
    this.location.textContent = '';
  }

  // The table the program starts with.
  /** @param {number[]} table */
  start(table) {
    this.#draw(table, null);
    this.location.textContent = '';
  }

  // The table as a turn left it, the cells that moved sliding from where they were drawn,
  // unless told not to.
  /**
   * @param {Turn} turn
   * @param {{ slides?: boolean }} [options]
   */
  show(turn, { slides = true } = {}) {
    const from = turn.reported.at(-1);
    this.#draw(turn.after, from === undefined ? null : { from, to: Math.max(from - 1, 0) }, slides);
    this.location.textContent = wordsOf(turn);
  }

  // The cells of these values in this order, made where there are none yet; for the steps,
  // which draw on the same cells.
  /** @param {number[]} values */
  arrange(values) {
    const old = this.#byValue();
    const cells = values.map(value => old.get(String(value)) ?? newCell(String(value)));
    if (cells.some((cell, position) => this.cells.children[position] !== cell)) this.cells.replaceChildren(...cells);
    return cells;
  }

  #byValue() {
    return new Map(
      [...this.cells.children].map(cell => [
        /** @type {HTMLElement} */ (cell).dataset.value ?? '',
        /** @type {HTMLElement} */ (cell),
      ]),
    );
  }

  /**
   * @param {number[]} values
   * @param {{ from: number, to: number } | null} found
   * @param {boolean} [wanted] whether the moved cells are to slide
   */
  #draw(values, found, wanted = true) {
    const old = this.#byValue();
    const moved = values
      .map(String)
      .filter(
        (value, position) =>
          old.size && /** @type {HTMLElement | undefined} */ (this.cells.children[position])?.dataset.value !== value,
      );
    // Only the moved cells slide, and none where motion is reduced: only theirs are
    // measured, where they stand before they move, as a measurement lays the page out.
    const slides = wanted && !matchMedia('(prefers-reduced-motion: reduce)').matches;
    const from = new Map(slides ? moved.map(value => [value, old.get(value)?.getBoundingClientRect()]) : []);
    const cells = this.arrange(values);
    for (const [position, cell] of cells.entries()) {
      cell.classList.remove('comparing', 'passed', 'match');
      label(cell, String(values[position]), position, found?.to === position ? found.from : null);
    }
    if (!slides) return;
    for (const value of moved) slide(old.get(value), from.get(value));
  }
}

/** @param {string} value */
function newCell(value) {
  const cell = document.createElement('li');
  cell.className = 'cell';
  cell.dataset.value = value;
  // Read aloud as one phrase; the large digits and the small position are for the eye.
  const spoken = document.createElement('span');
  spoken.className = 'visually-hidden';
  const number = document.createElement('span');
  number.className = 'value';
  number.textContent = value;
  const position = document.createElement('span');
  position.className = 'position';
  const mark = document.createElement('span');
  mark.className = 'mark';
  for (const seen of [number, position, mark]) seen.setAttribute('aria-hidden', 'true');
  cell.append(spoken, number, position, mark);
  return cell;
}

// The found number is marked in words as well as in colour: "found" under its cell, and
// where it came from for whoever hears the table rather than sees it.
/**
 * @param {HTMLElement} cell
 * @param {string} value
 * @param {number} position
 * @param {number | null} foundAt
 */
function label(cell, value, position, foundAt) {
  const found = foundAt !== null;
  cell.classList.toggle('found', found);
  const moved = found && foundAt !== position ? `, found at position ${foundAt} and moved here` : '';
  const stayed = found && foundAt === position ? ', found here' : '';
  // Only what changes is written: a long paste draws the table every frame, and text written
  // over with the same text is laid out again all the same.
  for (const [selector, text] of [
    ['.position', String(position)],
    ['.mark', found ? 'found' : ''],
    ['.visually-hidden', `position ${position}: ${value}${moved}${stayed}`],
  ]) {
    const shown = part(cell, selector);
    if (shown.textContent !== text) shown.textContent = text;
  }
}

/**
 * A part of a cell that newCell made.
 * @param {HTMLElement} cell
 * @param {string} selector
 */
function part(cell, selector) {
  return /** @type {HTMLElement} */ (cell.querySelector(selector));
}

// How long an exchange slides for, at most.
export const SlideTime = 350;

/**
 * Slides a cell from where it stood to where it stands now, which in two rows of cells may
 * be on the other row.
 * @param {HTMLElement | undefined} cell
 * @param {DOMRect | undefined} from
 * @param {number} [duration]
 */
export function slide(cell, from, duration = SlideTime) {
  if (!cell || !from) return;
  const to = cell.getBoundingClientRect();
  const [x, y] = [from.left - to.left, from.top - to.top];
  if (!x && !y) return;
  cell.animate([{ transform: `translate(${x}px, ${y}px)` }, { transform: 'none' }], {
    duration,
    easing: 'ease-in-out',
  });
}
