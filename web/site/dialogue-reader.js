// The one reader of the program's dialogue: what it writes is read once, as it comes, into
// pieces (its heading, table lines, prompts, location lines and closing message) and into
// turns, each search as it happened. Every view of the page is drawn from these; none of
// them reads the program's texts. The texts are the program's own, which the build writes
// into contract.js from the C++.

import { ClosingMessage, Heading, LocationText, Prompt } from './contract.js';
import { NumberReads } from './number-reading.js';

/** @typedef {import('./number-reading.js').Read} Read */
/**
 * A piece of what the program wrote, with the turn whose reply it is (0 for the start, the
 * heading, the first table and the first prompt). A location line reports where the
 * searched number stood; a table line is the table as it then stands, and is followed by
 * the next prompt or, after the last turn, the closing message. What is not one of the
 * program's texts (nothing, from this program) is passed on as it stands.
 * @typedef {{ turn: number, text: string } & ({ kind: 'heading' | 'prompt' | 'closing' | 'other' }
 *   | { kind: 'location', position: number } | { kind: 'table', table: number[] })} Piece
 */
/**
 * One search as it happened: its number (from 1), the table before it, what it read, each
 * position reported, the table after it, and whether it was the last, the closing message
 * following it rather than a prompt.
 * @typedef {{ number: number, before: number[], read: Read, reported: number[], after: number[], last: boolean }} Turn
 */

// A table line: a value between two dashes for every cell. It is whole once something other
// than a dash or a digit follows it: the program writes it with what follows in one piece.
const Dash = 0x2d;
const isDigit = (/** @type {number} */ code) => code >= 0x30 && code <= 0x39;
/**
 * The table line at `at`, read by hand (a long paste has as many as it has numbers): where it
 * ends (`at` if there is none) and its values.
 * @param {string} text
 * @param {number} at
 */
function tableAt(text, at) {
  /** @type {number[]} */
  const values = [];
  let end = at;
  while (text.charCodeAt(end) === Dash) {
    let next = end + 1;
    let value = 0;
    for (let code = text.charCodeAt(next); isDigit(code); code = text.charCodeAt(++next))
      value = value * 10 + code - 0x30;
    if (next === end + 1 || text.charCodeAt(next) !== Dash) break;
    values.push(value);
    end = next + 1;
  }
  return { end, values };
}
const LocationLine = /(\d+)\n/y;
// Longer than any table line the program writes, of eleven numbers of up to two digits.
const LongestTableLine = 64;
const Texts = /** @type {const} */ ([
  ['heading', Heading],
  ['prompt', Prompt],
  ['closing', ClosingMessage],
  ['location', LocationText],
]);

export class DialogueReader {
  #pending = ''; // written, not yet read into pieces
  #numbers = new NumberReads();
  /** @type {number[] | null} */
  #table = null; // as it stands after the last table line
  /** @type {{ number: number, before: number[], reported: number[], after: number[] | null } | null} */
  #turn = null; // the turn under way, since its prompt
  #turns = 0;

  // piece(piece) is told of each piece once it is whole; turn(turn) of each turn once the
  // prompt or the closing message after its table line has been written.
  /** @param {{ piece: (piece: Piece) => void, turn: (turn: Turn) => void }} listeners */
  constructor({ piece, turn }) {
    this.onPiece = piece;
    this.onTurn = turn;
  }

  // Takes what the program is given to read, before it can read it.
  /** @param {string} text */
  entered(text) {
    this.#numbers.add(text);
  }

  // Takes the next text the program wrote to standard output.
  /** @param {string} text */
  read(text) {
    // Joined, not added: a string added to is a pair that every look into it walks.
    this.#pending = this.#pending ? [this.#pending, text].join('') : text;
    let at = 0;
    for (let next = this.#piece(at); next > at; next = this.#piece(at)) at = next;
    this.#pending = this.#pending.slice(at);
  }

  // The program has ended: what is left is passed on as it stands.
  end() {
    if (this.#pending) this.#emit({ kind: 'other', turn: this.#turns, text: this.#pending });
    this.#pending = '';
  }

  // Reads the piece at `at`; where the next piece starts, or `at` while it is not yet whole.
  // Told apart by their first character, which is all a long paste's pieces need looked at
  // before the one text they can be.
  /** @param {number} at */
  #piece(at) {
    const pending = this.#pending;
    if (at >= pending.length) return at;
    if (pending.charCodeAt(at) === Dash) {
      const table = tableAt(pending, at);
      if (table.end > at) {
        const follows = pending.charCodeAt(table.end);
        if (table.end >= pending.length || follows === Dash || isDigit(follows)) return at;
        this.#tableLine(pending.slice(at, table.end), table.values);
        return table.end;
      }
      if (pending.length - at < LongestTableLine && /^[-\d]*$/.test(pending.slice(at))) return at;
    }
    for (const [kind, text] of Texts) {
      if (pending.charCodeAt(at) !== text.charCodeAt(0)) continue;
      // Compared as a slice, which engines compare whole, faster than startsWith at a place.
      if (pending.slice(at, at + text.length) === text) {
        if (kind !== 'location') {
          this.#follows(kind, text);
          return at + text.length;
        }
        LocationLine.lastIndex = at + text.length;
        const line = LocationLine.exec(pending);
        if (line) {
          this.#location(pending.slice(at, LocationLine.lastIndex), Number(line[1]));
          return LocationLine.lastIndex;
        }
        if (pending.length - at - text.length < 12 && /^\d*$/.test(pending.slice(at + text.length))) return at;
      } else if (pending.length - at < text.length && text.startsWith(pending.slice(at))) {
        return at;
      }
    }
    // Not the program's: up to the next line end, or the next piece it could be.
    const lineEnd = pending.indexOf('\n', at + 1);
    const other = pending.slice(at, lineEnd < 0 ? pending.length : lineEnd);
    this.#emit({ kind: 'other', turn: this.#turns, text: other });
    return at + other.length;
  }

  /**
   * @param {string} text
   * @param {number[]} table
   */
  #tableLine(text, table) {
    const turn = this.#turn;
    if (turn && !turn.after) turn.after = table;
    this.#table = table;
    this.#emit({ kind: 'table', turn: turn ? turn.number : 0, text, table });
  }

  /**
   * @param {string} text
   * @param {number} position
   */
  #location(text, position) {
    this.#turn?.reported.push(position);
    this.#emit({ kind: 'location', turn: this.#turn?.number ?? 0, text, position });
  }

  // A prompt or the closing message ends the turn whose table line it follows; a prompt
  // begins the next.
  /**
   * @param {'heading' | 'prompt' | 'closing'} kind
   * @param {string} text
   */
  #follows(kind, text) {
    const turn = this.#turn;
    this.#emit({ kind, turn: turn?.number ?? 0, text });
    if (turn?.after) {
      this.#turn = null;
      const { number, before, reported, after } = turn;
      this.onTurn({ number, before, read: this.#numbers.next(), reported, after, last: kind === 'closing' });
    }
    if (kind === 'prompt' && this.#table && !this.#turn) {
      this.#turns += 1;
      this.#turn = { number: this.#turns, before: this.#table, reported: [], after: null };
    }
  }

  /** @param {Piece} piece */
  #emit(piece) {
    this.onPiece(piece);
  }
}
