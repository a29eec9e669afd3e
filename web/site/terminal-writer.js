// What the terminal is sent, held until it can go out in one piece and then written in
// pieces: xterm draws a write made at once after a key at the next frame, but defers any
// further write to a timer, which after a key can cost a frame or two; and it parses each
// write whole, in one task, where a long paste's turns between two frames come to hundreds
// of kilobytes. While xterm is still parsing, what follows waits, and only as much of it
// goes as the terminal keeps: the rest would scroll out of it unseen.

// No more than the terminal's scrollback and screen keep.
const TerminalKeeps = 10000 + 200;
// What xterm is given to parse at a time, with frames between.
const TerminalPiece = 16 * 1024;
// How much may be held for a hidden terminal before it is cut to what the terminal keeps.
const HiddenHolds = 4 * 1024 * 1024;
// How often the terminal is written to while a long paste goes on: what it is sent in
// between is cut to what it keeps, where written at once it would be parsed and then
// scrolled away unseen, and parsing it slowed the paste.
const PastePace = 250;

/**
 * The text's last `count` lines.
 * @param {string} text
 * @param {number} count
 */
function lastLines(text, count) {
  let at = text.length;
  for (let line = 0; line < count && at > 0; line++) at = text.lastIndexOf('\n', at - 1);
  return at > 0 ? text.slice(at + 1) : text;
}

export class TerminalWriter {
  #held = '';
  #parsing = false;
  #pacing = false; // more of a paste is to come
  #lastWrite = -Infinity;
  #timer = 0;
  /** @type {(() => void)[]} */
  #toDraw = []; // what runs once the terminal has drawn all it was sent, in order

  /** @param {{ write: (text: string, parsed?: () => void) => void }} terminal */
  constructor(terminal) {
    this.terminal = terminal;
  }

  /** @param {string} text */
  add(text) {
    this.#held += text;
  }

  // While the terminal is hidden: what it is sent when shown again stays within what it keeps.
  keepWhileHidden() {
    if (this.#held.length > HiddenHolds) this.#held = lastLines(this.#held, TerminalKeeps);
  }

  // Sends what is held; `drawn` runs once the terminal has drawn it all: xterm parses a
  // write, then draws at the next frame, ahead of any frame asked for after the parse.
  // While more of a paste is to come, no sooner than its pace allows.
  /**
   * @param {() => void} [drawn]
   * @param {boolean} [more]
   */
  send(drawn, more = false) {
    if (drawn) this.#toDraw.push(drawn);
    this.#pacing = more;
    if (!this.#parsing) this.#writeSoon();
  }

  reset() {
    this.#held = '';
  }

  #writeSoon() {
    const wait = this.#lastWrite + PastePace - performance.now();
    if (!this.#pacing || wait <= 0) {
      clearTimeout(this.#timer);
      this.#timer = 0;
      this.#write();
    } else {
      this.#timer ||= window.setTimeout(() => {
        this.#timer = 0;
        if (!this.#parsing) this.#write();
      }, wait);
    }
  }

  #write() {
    this.#lastWrite = performance.now();
    if (this.#held.length > TerminalPiece) this.#held = lastLines(this.#held, TerminalKeeps);
    const text = this.#held;
    const drawn = this.#toDraw;
    this.#held = '';
    this.#toDraw = [];
    if (!text) {
      for (const then of drawn) requestAnimationFrame(then);
      return;
    }
    this.#parsing = true;
    for (let at = 0; at < text.length; at += TerminalPiece) {
      const last = at + TerminalPiece >= text.length;
      this.terminal.write(text.slice(at, at + TerminalPiece), last ? () => this.#parsed(drawn) : undefined);
    }
  }

  /** @param {(() => void)[]} drawn */
  #parsed(drawn) {
    this.#parsing = false;
    for (const then of drawn) requestAnimationFrame(then);
    if (this.#held || this.#toDraw.length) this.#writeSoon();
  }
}
