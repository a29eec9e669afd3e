// An exercise on the page: how far it has got, the number its searches were drawn from, and
// at the end its summary, a table of the searches and a file to collect, drawn from the
// summary alone.
import { missedWords, summaryCsv } from './exercise.js';
import { scoreWords } from './predict.js';

/** @typedef {ReturnType<typeof import('./exercise.js').summaryOf>} Summary */

const RowsAFrame = 250;

/** @param {Summary['rows'][number]} row */
function rowOf(row) {
  const line = document.createElement('tr');
  for (const text of [row.search, row.number, row.said, row.was, row.right ? 'right' : 'not this time']) {
    const cell = document.createElement('td');
    cell.textContent = String(text);
    line.append(cell);
  }
  return line;
}

export class ExerciseView {
  #elements;
  #drawing = 0;

  /**
   * @param {{ section: HTMLElement, progress: HTMLElement, seed: HTMLElement, summary: HTMLElement,
   *   missed: HTMLElement, rows: HTMLElement, file: HTMLAnchorElement }} elements
   */
  constructor(elements) {
    this.#elements = elements;
  }

  /**
   * The exercise begun: its first search of `count` on the way.
   * @param {number} count @param {number | null} seed
   */
  begin(count, seed) {
    const { section, summary } = this.#elements;
    section.hidden = false;
    summary.hidden = true;
    this.#drawing += 1;
    this.#elements.seed.textContent =
      seed === null
        ? ''
        : `The searches were drawn for you from the number ${seed}, which your teacher can use to check them.`;
    this.at(1, count);
  }

  /** @param {number} search @param {number} count */
  at(search, count) {
    this.#elements.progress.textContent = `Search ${search} of ${count}.`;
  }

  /** @param {Summary} summary @param {number | null} seed */
  end(summary, seed) {
    const { progress, missed, rows, file } = this.#elements;
    progress.textContent = `Done: ${scoreWords(summary)}.`;
    missed.textContent = missedWords(summary.missed);
    // A slice of rows a frame: a long exercise's table laid out at once held the page for
    // longer than a frame can wait (2,000 searches, 114 ms in Chromium); each slice only adds.
    const drawing = (this.#drawing += 1);
    rows.replaceChildren();
    /** @param {number} from */
    const slice = from => {
      if (drawing !== this.#drawing) return;
      rows.append(...summary.rows.slice(from, from + RowsAFrame).map(rowOf));
      if (from + RowsAFrame < summary.rows.length)
        requestAnimationFrame(() => setTimeout(() => slice(from + RowsAFrame)));
    };
    slice(0);
    URL.revokeObjectURL(file.href);
    file.href = URL.createObjectURL(new Blob([summaryCsv(summary, seed)], { type: 'text/csv' }));
    this.#elements.summary.hidden = false;
  }
}
