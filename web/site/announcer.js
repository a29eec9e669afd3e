// What a screen reader hears of the dialogue: all the program wrote since it last waited,
// once, when it waits again, in the order written. The terminal and the transcript are not
// live themselves (xterm's own live region, for one, repeated lines and read blank rows), so
// this log is the one place the dialogue is announced from, whichever view is shown.

const TableLine = /(?:-\d+-)+/g;
// A table line as a listener needs it: "-11--1-" read as "The table: 11, 1."
export const spokenTable = (line) => `The table: ${line.slice(1, -1).split('--').join(', ')}.`;
const Kept = 20; // earlier announcements, kept for a reader who reviews the log
// The most lines one announcement reads out: a long paste runs many turns at once, and a
// listener wants where it ended, not thousands of lines read in a row.
const SaidAtMost = 12;

export class Announcer {
  #pending = '';

  constructor(log) {
    this.log = log;
  }

  reset() {
    this.#pending = '';
    this.log.replaceChildren();
  }

  // Takes text the program wrote (not the echo: a screen reader speaks typed keys itself).
  feed(text) {
    this.#pending += text;
  }

  // Announces what was fed since the last time, one paragraph per line. A table line is
  // read as its numbers, which is what "-11--1-" means to a listener.
  speak() {
    let lines = this.#pending.split('\n').filter((line) => line.trim());
    this.#pending = '';
    if (!lines.length) return;
    const said = document.createElement('div');
    if (lines.length > SaidAtMost) {
      const skipped = document.createElement('p');
      skipped.textContent = `${(lines.length - SaidAtMost).toLocaleString('en')} lines before these are not read out.`;
      said.append(skipped);
      lines = lines.slice(-SaidAtMost);
    }
    for (const line of lines) {
      const paragraph = document.createElement('p');
      paragraph.textContent = line.replace(TableLine, spokenTable);
      said.append(paragraph);
    }
    this.log.append(said);
    while (this.log.childElementCount > Kept) this.log.firstElementChild.remove();
  }
}
