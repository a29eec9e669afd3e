// The explorer's panel: a teacher sets the pattern, runs it in a worker, and gets the
// chart, the table and the files; the URL holds the settings, so a link opens the same run.
// Everything from the URL, the computation or a replay is shown as text, never as HTML.
import { explorerWorker, program } from './resources.js';
import { byId } from './elements.js';

/** @typedef {import('./explore-worker.js').Done} Done */
/** @typedef {import('./explore-worker.js').WorkerMessage} WorkerMessage */

/**
 * Where the panel's run stands. Held: a link's run too long to start unasked, waiting for
 * Run. Preparing: the computation being fetched and compiled for the run asked for.
 * @typedef {'idle' | 'held' | 'preparing' | 'running' | 'done' | 'refused' | 'failed' | 'cancelled'} RunState
 */
/**
 * The panel: its run's state; the worker kept between runs, its computation compiled;
 * whether a run has been asked for since the page opened; and how the warm-up went.
 * @typedef {object} Panel
 * @property {RunState} state
 * @property {Worker | null} worker
 * @property {boolean} asked
 * @property {'none' | 'running' | 'done' | 'failed'} warmUp
 */

// The form's settings, named as on the command line, and the patterns each one belongs to;
// an optional one is not sent while its field is empty. The explorer's own table of
// settings holds the same (the computation prints it on --settings), and the page's test
// holds this list, the form's labels, ranges and menu to it.
/** @type {{ name: string, patterns?: string[], optional?: boolean }[]} */
export const Settings = [
  { name: 'pattern' },
  { name: 'exponent', patterns: ['zipf'] },
  { name: 'ratio', patterns: ['geometric'] },
  { name: 'working-set', patterns: ['phases'] },
  { name: 'phase-length', patterns: ['phases'] },
  { name: 'size' },
  { name: 'runs', patterns: ['zipf', 'uniform', 'geometric', 'phases'] },
  { name: 'accesses' },
  { name: 'seed', patterns: ['zipf', 'uniform', 'geometric', 'phases'] },
  { name: 'x-axis', optional: true },
];
const Known = new Set(Settings.map(setting => setting.name));

// The tool's tables are fixed-width text: a title, a blank line, a header of a line or two,
// the rows, then after a blank line the notes. A cell holds at most single spaces ("3.156 ±
// 0.060", "frequency count"), and the tool keeps two between columns, so a column is where
// the rows have text with no gap of two blanks; a header's name over several columns (a
// rule's "at" and "total" in the trace) spans them, and a header line that starts blank
// leaves its first cells to the line above. Returns { title, header, rows, notes }, header
// and rows as lists of cells; or null for text that does not read as such a table, which is
// then shown as it came. Nothing is dropped: every character but blanks lands in a cell.
/**
 * @typedef {{ text: string, span: number, rows: number }} HeaderCell
 * @typedef {{ title: string, header: (HeaderCell | null)[][], rows: string[][], notes: string[] }} ReadTable
 */
/**
 * @param {string} text
 * @returns {ReadTable | null}
 */
export function readTable(text) {
  const lines = text.replace(/\n$/, '').split('\n');
  if (lines.length < 4 || !lines[0].trim() || lines[1] !== '') return null;
  const blank = lines.indexOf('', 2);
  const block = lines.slice(2, blank < 0 ? lines.length : blank);
  let headerLines = 1;
  while (headerLines < block.length && /^ /.test(block[headerLines])) headerLines++;
  const body = block.slice(headerLines);
  if (!body.length || body.some(line => /^ /.test(line))) return null;

  /** @type {{ start: number, end: number }[]} */
  const columns = [];
  const width = body.reduce((widest, line) => Math.max(widest, line.length), 0);
  for (let at = 0, gap = 2; at < width; at++) {
    if (body.every(line => (line[at] ?? ' ') === ' ')) {
      gap++;
    } else {
      if (gap >= 2) columns.push({ start: at, end: at + 1 });
      else columns[columns.length - 1].end = at + 1;
      gap = 0;
    }
  }
  if (columns.length < 2) return null;
  const rows = body.map(line => columns.map(({ start, end }) => line.slice(start, end).trim()));

  // Each header line's names, placed over the columns they stand over.
  /** @type {(HeaderCell | null)[][]} */
  const header = [];
  for (const line of block.slice(0, headerLines)) {
    /** @type {(HeaderCell | null)[]} */
    const cells = columns.map(() => null);
    for (const name of line.matchAll(/\S+(?: \S+)*/g)) {
      const over = columns.flatMap(({ start, end }, index) =>
        start < (name.index ?? 0) + name[0].length && (name.index ?? 0) < end ? [index] : [],
      );
      if (!over.length || over.some(index => cells[index])) return null;
      const cell = { text: name[0], span: over.length, rows: 1 };
      over.forEach(index => (cells[index] = cell));
    }
    header.push(cells);
  }
  // A header cell left blank under a name of one column belongs to that name.
  for (let line = 1; line < header.length; line++) {
    header[line].forEach((cell, index) => {
      const above = header[line - 1][index];
      if (!cell && above?.span === 1) {
        above.rows++;
        header[line][index] = above;
      }
    });
  }

  // Notes: a line that starts at the margin begins one; an indented line goes on with it.
  /** @type {string[]} */
  const notes = [];
  for (const line of blank < 0 ? [] : lines.slice(blank + 1)) {
    if (!line.trim()) continue;
    if (/^ /.test(line) && notes.length) notes[notes.length - 1] += ` ${line.trim()}`;
    else notes.push(line.trim());
  }
  return { title: lines[0], header, rows, notes };
}

/**
 * Builds the table of `read` as elements, its text set as text only.
 * @param {ReadTable} read
 */
function tableElement({ title, header, rows }) {
  const table = document.createElement('table');
  const caption = table.createCaption();
  caption.textContent = title;
  caption.className = 'visually-hidden'; // read out as the table's name; a paragraph shows it
  const head = table.createTHead();
  header.forEach((cells, line) => {
    const row = head.insertRow();
    cells.forEach((cell, index) => {
      // A cell spanning columns or lines is made once, where it starts.
      if (cell && (cells[index - 1] === cell || header[line - 1]?.[index] === cell)) return;
      const made = document.createElement(cell ? 'th' : 'td');
      if (cell) {
        made.textContent = cell.text;
        made.scope = 'col';
        if (cell.span > 1) made.colSpan = cell.span;
        if (cell.rows > 1) made.rowSpan = cell.rows;
      }
      row.append(made);
    });
  });
  const tableBody = table.createTBody();
  for (const cells of rows) {
    const row = tableBody.insertRow();
    cells.forEach((text, index) => {
      const made = document.createElement(index === 0 ? 'th' : 'td');
      if (index === 0) made.scope = 'row';
      made.textContent = text;
      row.append(made);
    });
  }
  return table;
}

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

// How long a run has left, said beside its progress bar once its first runs tell: a run
// within the limits can outlast a lesson, and a teacher should know before waiting. It is
// said in whole seconds or minutes, no more often than once a second.
function timeLeft() {
  const start = performance.now();
  let saidAt = 0;
  let said = '';
  return {
    /**
     * @param {number} done
     * @param {number} total
     */
    after(done, total) {
      const now = performance.now();
      if (!done || now - start < 500 || now - saidAt < 1000) return said;
      saidAt = now;
      const seconds = (((now - start) / done) * (total - done)) / 1000;
      said =
        seconds < 90
          ? `about ${Math.max(1, Math.round(seconds))} s left`
          : `about ${Math.round(seconds / 60)} min left`;
      return said;
    },
  };
}

// How long a run of `settings` ([name, value] pairs) would take in the page, in seconds,
// told before it starts: a link can ask for years of work, and a page a class opens should
// not start that unasked. Each search costs each rule about a step per place it passes, so
// the time goes with runs × searches × (a few steps + the table's size). The two rates are
// the native tool's time on one thread on the machine the page is developed on (runs of
// 0.2 to 6.5 million searches at 11, 100 and 1000 numbers, zipf and uniform, the slower
// kept: 0.14 µs a search at 11 numbers, 6.4 µs at 1000), times 2.5 for the page, which
// makes a link's run in 2.3 to 2.5 times native. A run that keeps the numbers it searches
// near the front, as zipf does, is quicker than this says.
const SecondsPerSearch = { fixed: 0.07e-6, perNumber: 0.0064e-6 };
const PageOverNative = 2.5;
/**
 * @param {[string, string][]} settings
 * @returns {number}
 */
export function estimatedSeconds(settings) {
  const given = new Map(settings);
  /** @type {(name: string, otherwise: number) => number} */
  const number = (name, otherwise) => (given.has(name) ? Number(given.get(name)) : otherwise);
  const searches = number('runs', 1) * number('accesses', 1000);
  return searches * (SecondsPerSearch.fixed + SecondsPerSearch.perNumber * number('size', 11)) * PageOverNative;
}

// A run a link opens starts by itself only when it would take less than LinkRunsUnasked
// seconds; a teacher changing the settings is told how long their run would take from
// SaidFrom seconds on, below which it hardly matters.
export const LinkRunsUnasked = 30;
const SaidFrom = 10;

// A time in the words a teacher would use: "about 40 seconds", "about 3 hours".
/** @param {number} seconds */
export function aboutTime(seconds) {
  /** @type {[string, number][]} */
  const Units = [
    ['year', 365 * 24 * 3600],
    ['day', 24 * 3600],
    ['hour', 3600],
    ['minute', 60],
  ];
  const [unit, length] = Units.find(([, length]) => seconds >= 1.5 * length) ?? ['second', 1];
  const count = Math.max(1, Math.round(seconds / length));
  return `about ${count.toLocaleString('en')} ${unit}${count === 1 ? '' : 's'}`;
}

// Whether `field` can show `value` as it stands: a menu one of its choices, a number field
// a number as the page writes numbers ("12", "0.5", "1e3"), finite; any other field anything.
/**
 * @param {HTMLInputElement | HTMLSelectElement} field
 * @param {string} value
 */
function fieldHolds(field, value) {
  if (field instanceof HTMLSelectElement) return [...field.options].some(option => option.value === value);
  if (field.type !== 'number') return true;
  return /^-?(?:\d+(?:\.\d+)?|\.\d+)(?:[eE][-+]?\d+)?$/.test(value) && Number.isFinite(Number(value));
}

/**
 * @param {object} page
 * @param {() => string[]} page.typed the searches typed on the page, for a replay
 */
export function setUpExplorer({ typed }) {
  const form = byId('explorer', HTMLFormElement);
  /** @param {string} name */
  const control = name => {
    const field = form.elements.namedItem(name);
    if (!(field instanceof HTMLInputElement || field instanceof HTMLSelectElement)) {
      throw new Error(`The explorer's form has no field "${name}".`);
    }
    return field;
  };
  /** @param {string} name */
  const labelOf = name => /** @type {HTMLLabelElement} */ (control(name).closest('label'));
  const shown = {
    status: byId('explore-status', HTMLElement),
    warnings: byId('explore-warnings', HTMLElement),
    estimate: byId('explore-estimate', HTMLElement),
    progress: byId('explore-progress', HTMLProgressElement),
    picture: byId('explore-picture', HTMLElement),
    chart: byId('explore-chart', HTMLImageElement),
    table: byId('explore-table', HTMLElement),
    trace: byId('explore-trace', HTMLElement),
    csv: byId('explore-csv', HTMLAnchorElement),
    svg: byId('explore-svg', HTMLAnchorElement),
    cancel: byId('explore-cancel', HTMLButtonElement),
  };
  /** @type {string[]} */
  let links = [];

  const checkChart = slideWhenWide(/** @type {HTMLElement} */ (shown.picture.querySelector('.slides')));
  shown.chart.addEventListener('load', checkChart);
  // The chart grows in large type while its box keeps its width: its own size is watched too.
  new ResizeObserver(checkChart).observe(shown.chart);
  // A table from the tool shown in `place`: as a table where its text reads as one, with
  // its notes below, else as the text it is; in a box that slides sideways on a narrow
  // screen, its row labels kept in sight.
  const boxes = new Map(
    [shown.table, shown.trace].map(place => {
      const box = document.createElement('div');
      box.className = 'slides';
      box.dataset.label = place.dataset.label;
      return [place, { box, check: slideWhenWide(box) }];
    }),
  );
  /**
   * @param {HTMLElement} place
   * @param {string} text
   */
  const showTable = (place, text) => {
    const { box, check } = /** @type {{ box: HTMLElement, check: () => void }} */ (boxes.get(place));
    if (!text) {
      place.replaceChildren();
      return;
    }
    const paragraph = (/** @type {string} */ words) => {
      const made = document.createElement('p');
      made.textContent = words;
      return made;
    };
    const read = readTable(text);
    if (!read) {
      const pre = document.createElement('pre');
      pre.textContent = text;
      box.replaceChildren(pre);
      place.replaceChildren(box);
    } else {
      // The title is the table's caption for a screen reader; on the screen it is a
      // paragraph, which wraps to the screen's width where a caption takes the table's.
      const title = paragraph(read.title);
      title.className = 'title';
      title.setAttribute('aria-hidden', 'true');
      box.replaceChildren(tableElement(read));
      place.replaceChildren(title, box, ...read.notes.map(paragraph));
    }
    check();
  };

  // Hides what the chosen pattern does not use; a hidden setting is not sent.
  const showSettingsOf = () => {
    const pattern = control('pattern').value;
    for (const { name, patterns } of Settings) {
      labelOf(name).hidden = patterns !== undefined && !patterns.includes(pattern);
    }
  };
  /** @returns {[string, string][]} */
  const formSettings = () =>
    Settings.filter(({ name, optional }) => !labelOf(name).hidden && !(optional && control(name).value === '')).map(
      ({ name }) => [name, control(name).value],
    );

  // The panel's run as one model, which the panel is drawn from and never read back from.
  // A run is prepared (its computation fetched and compiled), runs, and ends done, refused
  // (the computation would not take its settings), failed or cancelled; a link's long run
  // is held for Run. The worker stays for the next run, its computation compiled. The
  // warm-up (below) is a run of its own, apart from the panel's.
  /** @type {Panel} */
  const panel = { state: 'idle', worker: null, asked: false, warmUp: 'none' };
  const going = () => panel.state === 'preparing' || panel.state === 'running';
  // What the tests, and the panel's styles, read of the model.
  const draw = () => {
    form.dataset.state = panel.state;
    if (panel.warmUp !== 'none') form.dataset.warmUp = panel.warmUp;
  };
  // The state and its words shown; the words are set only when they change, so that a
  // screen reader hears each once.
  /**
   * @param {RunState} state
   * @param {string} words
   */
  const enter = (state, words) => {
    panel.state = state;
    if (shown.status.textContent !== words) shown.status.textContent = words;
    shown.cancel.hidden = !going();
    if (!going()) shown.estimate.textContent = '';
    draw();
  };
  // The one place a run ends. A worker that failed is not kept: had its own script failed
  // to load, the connection lost, a message sent to it later would never be answered; nor
  // one cancelled, which is stopped where it stands.
  /**
   * @param {'done' | 'refused' | 'failed' | 'cancelled'} state
   * @param {string} words
   */
  const endRun = (state, words) => {
    if (state === 'failed' || state === 'cancelled') {
      panel.worker?.terminate();
      panel.worker = null;
    }
    enter(state, words);
  };

  const forget = () => {
    links.forEach(link => URL.revokeObjectURL(link));
    links = [];
  };
  /** @type {(text: string, type: string) => string} */
  const blobUrl = (text, type) => {
    const link = URL.createObjectURL(new Blob([text], { type }));
    links.push(link);
    return link;
  };

  // Runs the computation with `settings` ([name, value] pairs); `input` is for a replay.
  // A run still going when another is asked for is cancelled.
  /**
   * @param {[string, string][]} settings
   * @param {object} then
   * @param {string} [then.input]
   * @param {(done: Done) => void} then.onDone
   * @param {string} [then.doneWords]
   */
  const run = (settings, { input, onDone, doneWords = 'Done.' }) => {
    panel.asked = true;
    if (going()) endRun('cancelled', '');
    const runner = panel.worker ?? explorerWorker();
    panel.worker = runner;
    shown.progress.value = 0;
    shown.warnings.hidden = true;
    enter('preparing', 'Running…');
    // A worker since dropped (its run cancelled or replaced) has nothing more to say.
    const ours = () => panel.worker === runner;
    /** @param {string} message */
    const failed = message => {
      if (ours()) endRun('failed', `The computation failed: ${message}`);
    };
    const estimate = timeLeft();
    runner.onmessage = (/** @type {MessageEvent<WorkerMessage>} */ { data }) => {
      switch (data.kind) {
        case 'failed':
          failed(data.failed);
          return;
        case 'progress': {
          const [done, total] = data.progress;
          shown.progress.max = total;
          shown.progress.value = done;
          shown.estimate.textContent = estimate.after(done, total);
          return;
        }
        case 'done': {
          const { status, errors } = data.done;
          form.dataset.memory = String(data.done.memory);
          if (status !== 0) {
            endRun('refused', errors.trim() || `The computation ended with status ${status}.`);
            return;
          }
          endRun('done', doneWords);
          // What the computation noted of a run it still made (a number it skipped, say) is
          // shown with the results, in the page's words rather than the command line's.
          shown.warnings.textContent = errors.replace(/^transposition-explore: /gm, '').trim();
          shown.warnings.hidden = !shown.warnings.textContent;
          onDone(data.done);
        }
      }
    };
    runner.onerror = event => failed(event.message);
    runner.onmessageerror = () => failed('a message from the computation could not be read');
    const args = settings.flatMap(([name, value]) => [`--${name}`, value]);
    program('transposition-explore.wasm').then(
      module => {
        if (!ours() || panel.state !== 'preparing') return;
        enter('running', 'Running…');
        /** @type {import('./explore-worker.js').Request} */
        const request = { module, args, input };
        runner.postMessage(request);
      },
      error => failed(error.message),
    );
  };

  /** @param {Done} done */
  const showResults = ({ table, csv, svg }) => {
    forget();
    showTable(shown.table, table);
    showTable(shown.trace, '');
    shown.chart.src = blobUrl(svg, 'image/svg+xml');
    shown.chart.hidden = shown.picture.hidden = false;
    checkChart();
    shown.csv.href = blobUrl(csv, 'text/csv');
    shown.svg.href = blobUrl(svg, 'image/svg+xml');
    shown.csv.hidden = shown.svg.hidden = false;
  };

  /** @param {[string, string][]} settings */
  const runSettings = settings => {
    showTable(shown.table, '');
    shown.chart.hidden = shown.picture.hidden = shown.csv.hidden = shown.svg.hidden = true;
    run(settings, { onDone: showResults });
  };

  // The time a run would take, said as the settings change, where it is long enough to
  // matter; a run going on says its own time left instead.
  const sayEstimate = () => {
    if (going()) return;
    if (panel.state === 'held') enter('idle', '');
    const seconds = form.checkValidity() ? estimatedSeconds(formSettings()) : 0;
    shown.estimate.textContent = seconds >= SaidFrom ? `A run of these settings would take ${aboutTime(seconds)}.` : '';
  };
  form.addEventListener('input', sayEstimate);
  form.addEventListener('change', event => {
    if (event.target === control('pattern')) showSettingsOf();
    sayEstimate();
  });
  form.addEventListener('submit', event => {
    event.preventDefault();
    const settings = formSettings();
    history.replaceState(null, '', `?${new URLSearchParams(settings)}#explorer`);
    runSettings(settings);
  });
  shown.cancel.addEventListener('click', () => endRun('cancelled', 'Cancelled.'));
  // The searches typed here are not in the address: it is cleared of a simulation's
  // settings, so that no link from it claims to open this replay, and the page says so.
  const ReplayDone =
    'Done. This replays the searches typed on this page; the address does not hold them, so a link will not bring this replay back.';
  byId('explore-replay', HTMLButtonElement).addEventListener('click', () => {
    const numbers = typed().join('\n');
    history.replaceState(null, '', `${location.pathname}#explorer`);
    run([['replay', '-']], {
      input: numbers,
      doneWords: ReplayDone,
      onDone: result => {
        showResults(result);
        run(
          [
            ['replay', '-'],
            ['trace', '1000000'],
          ],
          { input: numbers, doneWords: ReplayDone, onDone: ({ table }) => showTable(shown.trace, table) },
        );
      },
    });
  });

  // An engine runs a fresh program's code unoptimised at first, and optimises what runs
  // often in the background: a teacher's first Run would take about a third longer than the
  // next. So once the panel comes into view, and the page idles, a short run is made in a
  // worker of its own and its results dropped: what the engine optimised belongs to the
  // compiled program, which the teacher's run shares. Left out where a run has been asked
  // for already, even one that failed; a failure here is left for Run to meet and report.
  const warmUp = () => {
    if (panel.asked || panel.warmUp !== 'none') return;
    panel.warmUp = 'running';
    draw();
    const helper = explorerWorker();
    const end = (/** @type {'done' | 'failed'} */ state) => {
      helper.terminate();
      panel.warmUp = state;
      draw();
    };
    helper.onmessage = (/** @type {MessageEvent<WorkerMessage>} */ { data }) => {
      if (data.kind === 'done') end(data.done.status === 0 ? 'done' : 'failed');
      else if (data.kind === 'failed') end('failed');
    };
    helper.onerror = () => end('failed');
    program('transposition-explore.wasm').then(
      module => helper.postMessage({ module, args: ['--runs', '2000'] }),
      () => end('failed'),
    );
  };
  // Some engines have no idle callbacks.
  const whenIdle = (/** @type {() => void} */ task) =>
    'requestIdleCallback' in window ? requestIdleCallback(task, { timeout: 1000 }) : setTimeout(task, 200);
  new IntersectionObserver((entries, observer) => {
    if (!entries.some(entry => entry.isIntersecting)) return;
    observer.disconnect();
    whenIdle(warmUp);
  }).observe(form);

  showSettingsOf();
  // A shared link: its settings go to the computation as they stand, to be checked there
  // as the command line checks them; the form shows them where it can.
  const linked = [...new URLSearchParams(location.search)];
  if (linked.length) {
    const unknown = linked.find(([name]) => !Known.has(name));
    if (unknown) {
      enter('refused', `The link's setting "${unknown[0].slice(0, 40)}" is not one the explorer has.`);
      return;
    }
    // A menu is left on its choice where the link names none of its own: the computation
    // refuses the link's word, with a message, and the menu stays on a pattern it has.
    // A number field is given only a number it can hold: the browser would warn of any
    // other and show the field empty, and the field keeps its default instead.
    for (const [name, value] of linked) {
      if (fieldHolds(control(name), value)) control(name).value = value;
    }
    showSettingsOf();
    // A long run waits for Run: the link may be a mistake, or meant for another computer.
    // What the fields cannot hold, or hold out of range, goes to the computation at once,
    // which refuses it in a moment with its words.
    const readable = linked.every(([name, value]) => fieldHolds(control(name), value) && control(name).checkValidity());
    const seconds = estimatedSeconds(formSettings());
    if (readable && seconds >= LinkRunsUnasked) {
      enter(
        'held',
        `This run is long: it would take ${aboutTime(seconds)} on a typical computer, so it has not been started. ` +
          'Press Run to start it anyway, or ask for fewer runs or searches.',
      );
      return;
    }
    runSettings(linked);
  }
}
