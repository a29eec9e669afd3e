// The explorer's results: the findings drawn as tables, the chart, the files to keep, and
// the verdict on the guess made before the run, all drawn from what the run brought back.
// Fetched with what makes a run, as there are none to show before one.
/** @typedef {import('./findings-view.js').Findings} Findings */
/** @typedef {import('./explore-worker.js').Done} Done */
/** @typedef {import('./findings-view.js').Drawn} Drawn */
import { byId } from './elements.js';
import { onceLoaded } from './landing.js';
import { drawnFindings, explanationsElement, tableElement } from './findings-view.js';
import { raceVerdict } from './race-guess.js';

// A box that slides sideways when what it holds is wider than it: then, and only then, it
// is a named region that takes focus, so that the keyboard can slide it too.
/** @param {HTMLElement} box */
function slideWhenWide(box) {
  const check = () => {
    if (!box.isConnected || !box.parentElement) return;
    const wide = box.scrollWidth > box.clientWidth + 1;
    box.parentElement.dataset.slides = String(wide);
    if (wide) {
      box.tabIndex = 0;
      box.setAttribute('role', 'region');
      box.setAttribute('aria-label', box.dataset.label ?? '');
    } else {
      box.removeAttribute('tabindex');
      box.removeAttribute('role');
      box.removeAttribute('aria-label');
    }
  };
  new ResizeObserver(check).observe(box);
  return check;
}

/** @param {string} words */
const paragraph = words => {
  const made = document.createElement('p');
  made.textContent = words;
  return made;
};

// The findings drawn (`drawn`) for the place with the id `placeId`, the table in `box`: the
// title, how to read the figures, the table, what each row means, and the notes.
/**
 * @param {Drawn} drawn
 * @param {string} placeId
 * @param {HTMLElement} box
 */
function findingsElements(drawn, placeId, box) {
  // The title is the table's caption for a screen reader; on the screen it is a
  // paragraph, which wraps to the screen's width where a caption takes the table's.
  const title = paragraph(drawn.title);
  title.className = 'title';
  title.setAttribute('aria-hidden', 'true');
  box.replaceChildren(tableElement(drawn, placeId));
  // How to read its figures, by the table, before a reader meets them.
  const key = drawn.key.map(paragraph);
  for (const line of key) line.className = 'key';
  const explained = explanationsElement(drawn, placeId);
  // The notes kept together, so that a printed page never holds one of them alone.
  const notes = document.createElement('div');
  notes.className = 'notes';
  notes.append(...drawn.notes.map(paragraph));
  return [title, ...key, box, ...(explained ? [explained] : []), ...(drawn.notes.length ? [notes] : [])];
}

// The results' places on the page, and what draws into them.
export class ExplorerResults {
  shown = {
    picture: byId('explore-picture', HTMLElement),
    chart: byId('explore-chart', HTMLImageElement),
    results: byId('explore-table', HTMLElement),
    trace: byId('explore-trace', HTMLElement),
    csv: byId('explore-csv', HTMLAnchorElement),
    svg: byId('explore-svg', HTMLAnchorElement),
  };
  guess = byId('explore-guess', HTMLSelectElement);
  guessVerdict = byId('explore-guess-verdict', HTMLElement);
  checkChart = slideWhenWide(/** @type {HTMLElement} */ (this.shown.picture.querySelector('.slides')));
  // Each table in a box that slides sideways on a narrow screen, its row labels kept in sight.
  #boxes = new Map(
    [this.shown.results, this.shown.trace].map(place => {
      const box = document.createElement('div');
      box.className = 'slides';
      box.dataset.label = place.dataset.label;
      return [place, { box, check: slideWhenWide(box) }];
    }),
  );
  /** @type {string[]} */
  #links = [];

  constructor() {
    this.shown.chart.addEventListener('load', this.checkChart);
    // The chart grows in large type while its box keeps its width: its own size is watched too.
    new ResizeObserver(this.checkChart).observe(this.shown.chart);
  }

  /**
   * The findings shown in `place`, drawn from the computation's data.
   * @param {HTMLElement} place
   * @param {unknown} findings the findings as the computation wrote them, parsed, or null for none
   * @param {{ everySearchElsewhere?: boolean }} [options]
   */
  #showTable(place, findings, options = {}) {
    const { box, check } = /** @type {{ box: HTMLElement, check: () => void }} */ (this.#boxes.get(place));
    const drawn = findings ? drawnFindings(findings, options) : null;
    if (!drawn) {
      place.replaceChildren();
      return;
    }
    place.replaceChildren(...findingsElements(drawn, place.id, box));
    check();
  }

  /** @type {(text: string, type: string) => string} */
  #blobUrl(text, type) {
    const link = URL.createObjectURL(new Blob([text], { type }));
    this.#links.push(link);
    return link;
  }

  /**
   * @param {Done} done
   * @param {unknown} findings
   * @param {{ everySearchElsewhere?: boolean }} [options]
   */
  showResults({ csv, svg }, findings, options = {}) {
    const { shown } = this;
    this.#links.forEach(link => URL.revokeObjectURL(link));
    this.#links = [];
    this.#showTable(shown.results, findings, options);
    // The guess made before the run, settled by its figures.
    const guessed = drawnFindings(findings) ? raceVerdict(/** @type {Findings} */ (findings), this.guess.value) : null;
    this.guessVerdict.textContent = guessed ?? '';
    this.#showTable(shown.trace, null);
    shown.chart.src = this.#blobUrl(svg, 'image/svg+xml');
    shown.chart.hidden = shown.picture.hidden = false;
    this.checkChart();
    shown.csv.href = this.#blobUrl(csv, 'text/csv');
    shown.svg.href = this.#blobUrl(svg, 'image/svg+xml');
    shown.csv.hidden = shown.svg.hidden = false;
  }

  /** @param {unknown} trace the trace's findings, parsed, or null for none */
  showTrace(trace) {
    this.#showTable(this.shown.trace, trace);
  }

  // The results of the run before put away, as a run starts.
  hide() {
    const { shown } = this;
    this.#showTable(shown.results, null);
    shown.chart.hidden = shown.picture.hidden = shown.csv.hidden = shown.svg.hidden = true;
  }

  /**
   * The results brought into sight, chart first, unless the reader has moved on: once the
   * chart is drawn at its size, the page laid out around it, and for a moment after, as the
   * rest of the page settles (the program's first lines coming in above it, say); and once
   * the page has loaded, where the run was quicker than that.
   * @param {() => boolean} unmoved
   */
  land(unmoved) {
    const there = () => unmoved() && this.shown.picture.scrollIntoView({ block: 'start' });
    this.shown.chart
      .decode()
      .catch(() => {})
      .then(() => {
        requestAnimationFrame(there);
        const settling = new ResizeObserver(() => requestAnimationFrame(there));
        settling.observe(document.body);
        setTimeout(() => settling.disconnect(), 2000);
      });
    onceLoaded(() => requestAnimationFrame(there));
  }
}
