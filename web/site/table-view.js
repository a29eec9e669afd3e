// The table drawn large beside the terminal, for a class on a projector. It shows only what
// the program itself wrote: each table line, the location line of the turn, and whether the
// next prompt or the closing message followed. Which cells exchanged is read off two
// successive table lines, never worked out here.

import { ClosingMessage, LocationText, Prompt as PromptText } from './contract.js';
import { TableLinePattern } from './table-line.js';

// The program's texts, without the line end that starts the prompt and the closing message,
// as patterns.
const literally = (/** @type {string} */ text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const LocationLine = literally(LocationText);
const Prompt = literally(PromptText.trim());
const Closing = ClosingMessage.trim();
// A location line, a table line ("-", a value, "-" for every cell) or what follows a turn;
// the lines end with a line end, which is how a line split between two writes is known to
// be whole.
const Reported = new RegExp(`${LocationLine}(\\d+)\\n|(${TableLinePattern})\\n|(${Prompt}|${literally(Closing)})`, 'g');
const KeptTail = 4096; // far longer than any line the program writes

// What the line under the table says after a turn, in words for someone who never saw the
// program's own texts.
const Words = {
  found: (/** @type {string} */ value, /** @type {number} */ from, /** @type {number} */ to) =>
    from === to
      ? `${value} was found at position ${from}, the front: it stays there.`
      : `${value} was found at position ${from} and moved forward to position ${to}.`,
  notFound: 'That searched for nothing in the table: only the numbers 1 to 11 are in it.',
  ended: 'Searching ended.',
};

export class TableView {
  #pending = '';
  #decoder = new TextDecoder();
  /** @type {number | null} */
  #found = null; // the position reported in this turn
  /** @type {string[]} */
  #values = [];
  #turnShown = true; // whether the last table line's words are out
  #closing = false; // whether the closing message was the last thing after a table

  // onTurn({ before, after, found }) is told of each search once it is drawn: the table
  // before and after it, and where the number was found and moved to, or null.
  /**
   * @param {object} places
   * @param {HTMLElement} places.cells
   * @param {HTMLElement} places.location
   * @param {(turn: import('./steps-view.js').Turn) => void} [places.onTurn]
   */
  constructor({ cells, location, onTurn = () => {} }) {
    this.cells = cells;
    this.location = location;
    this.onTurn = onTurn;
  }

  reset() {
    this.#pending = '';
    this.#decoder = new TextDecoder();
    this.#found = null;
    this.#values = [];
    this.#turnShown = true;
    this.#closing = false;
    this.cells.replaceChildren();
    this.location.textContent = '';
  }

  // Whether searching has ended and the program waits only for the Enter that closes it.
  get closing() {
    return this.#closing;
  }

  // Takes the next bytes the program wrote to standard output.
  /** @param {Uint8Array} bytes */
  feed(bytes) {
    this.#pending += this.#decoder.decode(bytes, { stream: true });
    let consumed = 0;
    for (const match of this.#pending.matchAll(Reported)) {
      if (match[1]) this.#found = Number(match[1]);
      else if (match[2]) this.#show(match[2].slice(1, -1).split('--'));
      else this.#after(match[3] === Closing);
      consumed = match.index + match[0].length;
    }
    this.#pending = this.#pending.slice(consumed).slice(-KeptTail);
  }

  /** @param {string[]} values */
  #show(values) {
    const before = this.#values;
    this.#values = values;
    const moved = values.filter((value, position) => before.length && before[position] !== value);
    const found = this.#found === null ? null : { from: this.#found, to: Math.max(this.#found - 1, 0) };
    this.#draw(values, found, moved);
    if (found) this.location.textContent = Words.found(values[found.to], found.from, found.to);
    if (found && before.length) this.onTurn({ before, after: values, found });
    this.#turnShown = Boolean(found) || !before.length;
    this.#found = null;
  }

  // A turn that found nothing is told apart by what follows it: the next prompt, or the
  // closing message once searching has ended.
  /** @param {boolean} closing */
  #after(closing) {
    this.#closing = closing;
    if (closing) this.location.textContent = Words.ended;
    else if (!this.#turnShown) {
      this.location.textContent = Words.notFound;
      this.onTurn({ before: this.#values, after: this.#values, found: null });
    }
    this.#turnShown = true;
  }

  /**
   * Cells are kept per value, so a number's cell travels to its new place.
   * @param {string[]} values
   * @param {{ from: number, to: number } | null} found
   * @param {string[]} moved
   */
  #draw(values, found, moved) {
    const old = new Map(
      [...this.cells.children].map(cell => [
        /** @type {HTMLElement} */ (cell).dataset.value,
        /** @type {HTMLElement} */ (cell),
      ]),
    );
    // Only the moved cells slide, and none where motion is reduced: only theirs are
    // measured, where they stand before they move, as a measurement lays the page out.
    const slides = !matchMedia('(prefers-reduced-motion: reduce)').matches;
    const from = new Map(slides ? moved.map(value => [value, old.get(value)?.getBoundingClientRect()]) : []);
    const cells = values.map((value, position) => {
      const cell = old.get(value) ?? newCell(value);
      label(cell, value, position, found?.to === position ? found.from : null);
      return cell;
    });
    this.cells.replaceChildren(...cells);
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
  part(cell, '.position').textContent = String(position);
  part(cell, '.mark').textContent = found ? 'found' : '';
  const moved = found && foundAt !== position ? `, found at position ${foundAt} and moved here` : '';
  const stayed = found && foundAt === position ? ', found here' : '';
  part(cell, '.visually-hidden').textContent = `position ${position}: ${value}${moved}${stayed}`;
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
