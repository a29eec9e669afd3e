// Which number each turn of the program read, from what was typed: the program reads as
// formatted extraction of a signed 32-bit number does (white space skipped, an optional
// sign, digits up to the first other character, which stays for the next read), and passes
// over a token that is no such number up to the next white space, so that it costs one turn.
// A search's own output names the number only where it was found; a miss, a word and the
// end of the input are told apart here.

/**
 * What one turn read: a number (and the characters it was read from), a token that is not
 * a signed 32-bit number, or nothing, the input having ended.
 * @typedef {{ kind: 'number', value: number, text: string } | { kind: 'unreadable', text: string } | { kind: 'none' }} Read
 */

// White space as the classic locale has it: space, and tab to carriage return.
const isWhiteSpace = (/** @type {string} */ character) => character === ' ' || (character >= '\t' && character <= '\r');
const isDigit = (/** @type {string} */ character) => character >= '0' && character <= '9';
const Least = -(2 ** 31);
const Most = 2 ** 31 - 1;
export class NumberReads {
  #text = ''; // what the program was given to read, read as far as #at
  #at = 0;

  // Takes what the program is given to read next. What has been read is dropped first: a
  // string grown a line at a time is copied whole when next indexed, and a long paste's
  // read text would be copied at every turn.
  /** @param {string} text */
  add(text) {
    this.#text = this.#text.slice(this.#at) + text;
    this.#at = 0;
  }

  // The read of the turn the program has just finished. A token that runs to the end of
  // what was given was ended by the end of the input: the program finished its turn, so it
  // was not waiting for more.
  /** @returns {Read} */
  next() {
    const text = this.#text;
    let at = this.#at;
    while (at < text.length && isWhiteSpace(text[at])) at++;
    if (at >= text.length) {
      this.#at = at;
      return { kind: 'none' };
    }
    const start = at;
    const negative = text[at] === '-';
    if (negative || text[at] === '+') at++;
    const zeros = at;
    while (text[at] === '0') at++;
    const significant = at;
    while (at < text.length && isDigit(text[at])) at++;
    const digits = text.slice(significant, at);
    const value = (negative ? -1 : 1) * Number(digits || '0');
    /** @type {Read} */
    let read;
    if (at > zeros && digits.length <= 10 && value >= Least && value <= Most) {
      read = { kind: 'number', value: value === 0 ? 0 : value, text: text.slice(start, at) };
    } else {
      while (at < text.length && !isWhiteSpace(text[at])) at++;
      read = { kind: 'unreadable', text: text.slice(start, at) };
    }
    this.#at = at;
    return read;
  }
}
