// What a screen reader hears of the dialogue at the terminal: all the program wrote since it
// last waited, once, when it waits again, in the order written. The terminal is not live
// itself (xterm's own live region, for one, repeated lines and read blank rows), so this log
// is the one place the dialogue is announced from while the terminal is shown. The plain text
// view's transcript is a live log of its own: while it is shown, this log says only the
// page's own sentences, so that the dialogue is never there twice for a screen reader; what
// it would have said is kept, and is back in it, unannounced, once the terminal is shown
// again.

/**
 * What the log takes: a piece of what the program wrote, its table line with the table.
 * @typedef {{ text: string, table?: number[] }} Written
 */

// A table line as a listener needs it: "-11--1-" read as "The table: 11, 1."
export const spokenTable = (/** @type {number[]} */ table) => `The table: ${table.join(', ')}.`;
const Kept = 20; // earlier announcements, kept for a reader who reviews the log
// The most lines one announcement reads out: a long paste runs many turns at once, and a
// listener wants where it ended, not thousands of lines read in a row.
const SaidAtMost = 12;

// One announcement: one paragraph, its lines in one text, a line apart. A paragraph a line
// reached a screen reader as that many insertions, which Chromium passed on in no fixed
// order: the table line was heard before the location line it follows.
/** @param {string[]} lines */
function paragraphs(lines) {
  const said = document.createElement('p');
  said.textContent = lines.join('\n');
  return said;
}

export class Announcer {
  /** @type {Written[]} */
  #pending = []; // fed since the last announcement, put into words only as far as it is said
  #heard = true;
  /** @type {HTMLElement[]} */
  #kept = []; // the announcements kept, whether heard or not
  /** @type {string[]} */
  #also = []; // sentences of the page's own, said after the program's next lines

  /** @param {HTMLElement} log */
  constructor(log) {
    this.log = log;
  }

  reset() {
    this.#pending = [];
    this.#also = [];
    this.#kept = [];
    this.log.replaceChildren();
  }

  // Whether this log is the one heard; when it is not, it holds only the page's own
  // sentences said since. What it kept comes back without being read out again: it was
  // heard where it was shown.
  /** @param {boolean} heard */
  heard(heard) {
    if (heard === this.#heard) return;
    this.#heard = heard;
    if (!heard) {
      this.log.replaceChildren();
      return;
    }
    this.log.setAttribute('aria-live', 'off');
    this.log.replaceChildren(...this.#kept);
    // Live again once the frame that shows them has passed.
    requestAnimationFrame(() => setTimeout(() => this.log.removeAttribute('aria-live')));
  }

  // Takes what the program wrote (not the echo: a screen reader speaks typed keys itself).
  // A table line is read as its numbers, which is what "-11--1-" means to a listener.
  /** @param {Written} written */
  feed(written) {
    this.#pending.push(written);
  }

  // A sentence of the page's own (a search told in one sentence, say), said with what the
  // program wrote next.
  /** @param {string} sentence */
  also(sentence) {
    this.#also.push(sentence);
  }

  // A sentence of the page's own, said at once: a step taken by hand.
  /** @param {string} sentence */
  say(sentence) {
    this.#also.push(sentence);
    this.speak();
  }

  // Announces what was fed since the last time, one paragraph per line.
  speak() {
    // Only the end of a long text is put into words: a long paste leaves thousands of lines.
    const pending = this.#pending;
    let first = pending.length;
    for (let ends = 0; first > 0 && ends <= SaidAtMost;) {
      first -= 1;
      ends += pending[first].text.split('\n').length - 1;
    }
    const spoken = pending
      .slice(first)
      .map(({ text, table }) => (table ? spokenTable(table) : text))
      .join('');
    let at = spoken.length;
    for (let line = 0; line <= SaidAtMost && at > 0; line++) at = spoken.lastIndexOf('\n', at - 1);
    let lines = spoken
      .slice(Math.max(at, 0))
      .split('\n')
      .filter(line => line.trim());
    const earlier = (at > 0 && spoken.slice(0, at).trim()) || pending.slice(0, first).some(({ text }) => text.trim());
    this.#pending = [];
    const own = this.#also;
    lines.push(...own);
    this.#also = [];
    if (!lines.length) return;
    if (earlier || lines.length > SaidAtMost) {
      lines = ['Earlier lines are not read out.', ...lines.slice(-SaidAtMost)];
    }
    const said = paragraphs(lines);
    this.#kept.push(said);
    if (this.#kept.length > Kept) this.#kept.shift()?.remove();
    if (this.#heard) this.log.append(said);
    else if (own.length) {
      // The plain text view's transcript says the program's lines, but not the page's own
      // sentences, which this log alone can say there.
      this.log.append(paragraphs(own.slice(-SaidAtMost)));
      while (this.log.childElementCount > Kept) this.log.firstElementChild?.remove();
    }
  }
}
