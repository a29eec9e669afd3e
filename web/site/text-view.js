// The dialogue as plain text, for a screen too narrow for the terminal: the program's output
// wraps between words as any text does, a table line is never broken, and the line is typed
// into a native text field, so that whatever a phone puts there (keys, a paste, voice,
// suggestions, composed characters) is the line sent.
//
// The transcript is the dialogue's live log in this view, so that a screen reader hears it
// from here alone. It keeps the last lines only, as a terminal's scrollback does, and says
// so at its top once it has dropped any.

import { spokenTable } from './announcer.js';

/** @typedef {import('./announcer.js').Written} Written */

const Newlines = /\r\n|\r|\n/;
// As many lines as the terminal's scrollback keeps.
export const KeptLines = 10000;
// The most lines in one block of the transcript, and how many of the newest lines are always
// laid out: far more than any window holds, so that the newest output is where it is drawn
// even after a change of type.
const BlockLines = 100;
const RecentLines = 500;

export class TextView {
  /** @type {{ block: HTMLElement, count: number }[]} */
  #blocks = []; // the transcript's blocks of whole lines, oldest first, with their line counts
  #lines = 0; // lines in those blocks
  /** @type {HTMLElement | null} */
  #openBlock = null; // the line not yet ended, the last block
  /** @type {HTMLElement | null} */
  #dropped = null; // the note that earlier lines are gone
  #scrolling = false; // a scroll to the end is due at the next frame
  #cut = false; // lines were left out before they were ever shown
  #skipped = 0; // the oldest blocks, skipped while out of sight
  #unskipped = 0; // lines in the blocks after them

  // transcript: the element the dialogue is written into; form, field, end: the input's
  // form, its text field and its End input button. line(text) sends one line as if typed
  // and Enter pressed (several, parted by "\r", for a paste); endInput(text) sends what
  // stands in the field and ends the input.
  /**
   * @param {object} view
   * @param {HTMLElement} view.transcript
   * @param {HTMLFormElement} view.form
   * @param {HTMLTextAreaElement} view.field
   * @param {HTMLButtonElement} view.end
   * @param {(text: string) => void} view.line
   * @param {(text: string) => void} view.endInput
   */
  constructor({ transcript, form, field, end, line, endInput }) {
    this.transcript = transcript;
    this.field = field;
    this.endButton = end;
    this.submitButton = /** @type {HTMLButtonElement} */ (form.querySelector('[type=submit]'));
    form.addEventListener('submit', event => {
      event.preventDefault();
      this.#send();
    });
    // Enter in the field sends the line, unless it ends a composition (a word chosen in an
    // input method); Shift+Enter does too, as a single-line field would.
    field.addEventListener('keydown', event => {
      if (event.key !== 'Enter' || event.isComposing) return;
      event.preventDefault();
      this.#send();
    });
    // A paste or a drop of several lines sends every whole line at once, as a terminal
    // does; what follows the last line end stays in the field to be edited.
    field.addEventListener('input', () => {
      const lines = field.value.split(Newlines);
      if (lines.length < 2) return;
      field.value = lines.pop() ?? '';
      line(lines.join('\r'));
    });
    // A paste of several lines is taken as it comes, without the field's own editing, which
    // some browsers make slower with every line.
    field.addEventListener('paste', event => {
      const text = event.clipboardData?.getData('text/plain') ?? '';
      if (!Newlines.test(text)) return;
      event.preventDefault();
      const { selectionStart, selectionEnd, value } = field;
      const lines = (value.slice(0, selectionStart) + text + value.slice(selectionEnd)).split(Newlines);
      field.value = lines.pop() ?? '';
      line(lines.join('\r'));
    });
    end.addEventListener('click', () => {
      const text = field.value;
      field.value = '';
      endInput(text);
      field.focus();
    });
    this.line = line;
  }

  #send() {
    const text = this.field.value;
    this.field.value = '';
    this.line(text);
    this.field.focus();
  }

  reset() {
    this.transcript.replaceChildren();
    this.#blocks = [];
    this.#lines = 0;
    this.#openBlock = this.#dropped = null;
    this.#cut = false;
    this.#skipped = this.#unskipped = 0;
    this.field.value = '';
    this.enable(true);
  }

  /** @param {boolean} enabled */
  enable(enabled) {
    this.field.disabled = !enabled;
    this.endButton.disabled = !enabled;
    this.submitButton.disabled = !enabled;
  }

  // Appends what the program wrote and the lines entered, and keeps the newest in sight.
  // Whole lines go into blocks, so that the page lays out only what is new, however long
  // the transcript; the line not yet ended is the last block, which what follows is added
  // to, so that a screen reader hears only what is new.
  /** @param {Written[]} written */
  write(written) {
    if (!written.length) return;
    const { lines, open: rest } = linesOf(written);
    const open = this.#openBlock;
    let first = 0;
    if (open && lines.length) {
      open.append(...rendered(lines.slice(0, 1)).childNodes);
      this.#openBlock = null;
      this.#add(open, 1, false);
      first = 1;
    } else if (open) {
      open.append(...rendered([rest]).childNodes);
    }
    // A long paste's many lines go in blocks of a few each: the page lays out only the
    // newest ones in sight, and drops the oldest a block at a time.
    if (lines.length - first > KeptLines) {
      first = lines.length - KeptLines;
      this.#cut = true;
    }
    for (let at = first; at < lines.length; at += BlockLines) {
      const block = lines.slice(at, Math.min(at + BlockLines, lines.length));
      this.#add(rendered(block), block.length);
    }
    this.#drop();
    if (rest.length && !(open && !lines.length)) {
      const block = rendered([rest]);
      this.#openBlock = block;
      this.transcript.append(block);
    }
    // Once a frame, however many writes came in it: reading the height lays the page out.
    if (this.#scrolling) return;
    this.#scrolling = true;
    requestAnimationFrame(() => {
      this.#scrolling = false;
      this.transcript.scrollTop = this.transcript.scrollHeight;
    });
  }

  // Takes a block of whole lines in (appending it unless it is there already). Blocks well
  // behind the newest lines are left out of the page's layout while out of sight, at the size they
  // were last shown at: a transcript of thousands of lines would otherwise be laid out and
  // painted again, in part, at every change.
  /**
   * @param {HTMLElement} block
   * @param {number} count
   */
  #add(block, count, append = true) {
    if (append) this.transcript.append(block);
    this.#blocks.push({ block, count });
    this.#lines += count;
    this.#unskipped += count;
    while (this.#unskipped - this.#blocks[this.#skipped].count >= RecentLines) {
      this.#blocks[this.#skipped].block.classList.add('earlier');
      this.#unskipped -= this.#blocks[this.#skipped++].count;
    }
  }

  // Drops the oldest blocks while the rest still hold the lines kept.
  #drop() {
    let dropped = false;
    while (this.#blocks.length > 1 && this.#lines - this.#blocks[0].count >= KeptLines) {
      const { block, count } = /** @type {{ block: HTMLElement, count: number }} */ (this.#blocks.shift());
      if (this.#skipped) this.#skipped--;
      else this.#unskipped -= count;
      block.remove();
      this.#lines -= count;
      dropped = true;
    }
    if (!(dropped || this.#cut) || this.#dropped) return;
    const note = document.createElement('p');
    note.className = 'dropped';
    note.textContent = `Only the last ${KeptLines.toLocaleString('en')} lines are kept here: the earlier ones are no longer shown.`;
    this.#dropped = note;
    this.transcript.prepend(note);
  }
}

/**
 * What was written, in whole lines (each ending with its line end) and the line not yet
 * ended, each line the pieces it is made of.
 * @param {Written[]} written
 */
function linesOf(written) {
  /** @type {Written[][]} */
  const lines = [];
  /** @type {Written[]} */
  let open = [];
  for (const piece of written) {
    if (piece.table) {
      open.push(piece);
      continue;
    }
    // A piece is cut only where a line ends in it; most hold at most one line end.
    const { text } = piece;
    let from = 0;
    for (let end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n', from)) {
      open.push(from === 0 && end === text.length - 1 ? piece : { text: text.slice(from, end + 1) });
      lines.push(open);
      open = [];
      from = end + 1;
    }
    if (from < text.length) open.push(from === 0 ? piece : { text: text.slice(from) });
  }
  return { lines, open };
}

/**
 * What was written as a block, with each table line kept whole and read as its numbers,
 * which is what "-11--1-" means to a listener.
 * @param {Written[][]} lines
 */
function rendered(lines) {
  const piece = document.createElement('div');
  /** @type {string[]} */
  let text = [];
  for (const part of lines.flat()) {
    if (!part.table) {
      text.push(part.text);
    } else {
      if (text.length) piece.append(text.join(''));
      text = [];
      const line = document.createElement('span');
      line.className = 'table-line';
      line.textContent = part.text;
      line.setAttribute('aria-hidden', 'true');
      const spoken = document.createElement('span');
      spoken.className = 'visually-hidden';
      // In the flow of the text, not taken out of it as elsewhere: ten thousand lines'
      // worth of positioned boxes would be laid out again at every change of the page.
      // No wider than nothing, so that it never wraps onto a line of its own behind a table
      // line that fills the width.
      spoken.style.position = 'static';
      spoken.style.display = 'inline-block';
      spoken.style.marginInlineEnd = '-1px';
      spoken.textContent = spokenTable(part.table);
      piece.append(line, spoken);
    }
  }
  if (text.length) piece.append(text.join(''));
  return piece;
}

/**
 * What was written, cut to its last `count` lines: for a hidden transcript, which keeps no
 * more when it is shown.
 * @param {Written[]} written
 * @param {number} count
 */
export function lastLinesOf(written, count) {
  let lines = 0;
  for (let at = written.length - 1; at >= 0; at--) {
    const { text } = written[at];
    for (let end = text.lastIndexOf('\n'); end >= 0; end = text.lastIndexOf('\n', end - 1)) {
      if (++lines > count) return [{ text: text.slice(end + 1) }, ...written.slice(at + 1)];
      if (end === 0) break;
    }
  }
  return written;
}
