// The explorer's panel: a teacher sets the pattern, runs it in a worker, and gets the
// chart, the table and the files; the URL holds the settings, so a link opens the same run.
// Everything from the URL, the computation or a replay is shown as text, never as HTML.
/** @typedef {import('./findings-view.js').Findings} Findings */
/** @typedef {import('./explore-pool.js').ExplorePool} ExplorePool */
import { program } from './resources.js';
import { byId } from './elements.js';
import { onceLoaded, whileUnmoved } from './landing.js';
import table from './settings.js';

/** @typedef {import('./explore-worker.js').Done} Done */

// What makes a run and shows its findings, fetched only once the page has shown its first
// prompt, which waits for none of it, or when a run is asked for before then; the form,
// which the page is laid out with, is here.
const runParts = async () => {
  const [{ ExplorePool }, view, { raceVerdict }] = await Promise.all([
    import('./explore-pool.js'),
    import('./findings-view.js'),
    import('./race-guess.js'),
  ]);
  return { ExplorePool, raceVerdict, ...view };
};
/** @typedef {Awaited<ReturnType<typeof runParts>>} RunParts */
/** @type {Promise<RunParts> | null} */
let fetchingParts = null;
/** @type {RunParts | null} */
let parts = null; // once fetched
// A fetch that failed is not kept: the next run tries again, the connection may be back.
const fetchParts = () => {
  fetchingParts ??= runParts().then(
    fetched => (parts = fetched),
    error => {
      fetchingParts = null;
      throw error;
    },
  );
  return fetchingParts;
};
// Once the page has shown its first prompt: so that a first Run waits for no fetch.
export const prepareRuns = () => fetchParts().catch(() => {});

/**
 * Where the panel's run stands. Held: a link's run too long to start unasked, waiting for
 * Run. Preparing: the computation being fetched and compiled for the run asked for.
 * @typedef {'idle' | 'held' | 'preparing' | 'running' | 'done' | 'refused' | 'failed' | 'cancelled'} RunState
 */
/**
 * The panel: its run's state; the workers kept between runs, their computation compiled;
 * whether a run has been asked for since the page opened; and how the warm-up went.
 * @typedef {object} Panel
 * @property {RunState} state
 * @property {ExplorePool | null} workers
 * @property {boolean} asked
 * @property {'none' | 'running' | 'done' | 'failed'} warmUp
 * @property {Promise<unknown> | null} warming the warm-up's end, while it runs
 * @property {object | null} asking the run asked for while it waits to start
 */

/**
 * A setting the form shows, as the explorer's table of settings gives it: its name on the
 * command line, its label and hint, its default, a number field's range (whole numbers only
 * where `whole`), a menu's words, and the patterns it belongs to (all where there are none).
 * @typedef {object} FieldSetting
 * @property {string} name
 * @property {string} label
 * @property {string} hint
 * @property {string} default
 * @property {number} [min]
 * @property {number} [max]
 * @property {boolean} [whole]
 * @property {string[]} words
 * @property {string[]} [patterns]
 */

/** @type {(value: unknown) => value is string[]} */
const isWords = value => Array.isArray(value) && value.every(word => typeof word === 'string');

// The settings the form shows, read from the explorer's table of settings (`table`, as its
// computation prints it on --settings), or null where the table is not one the form can be
// drawn from: each field a menu of words or a number field with its range, the pattern a
// menu among them.
/**
 * @param {unknown} table
 * @returns {FieldSetting[] | null}
 */
export function formFields(table) {
  if (!Array.isArray(table)) return null;
  /** @type {FieldSetting[]} */
  const fields = [];
  for (const entry of table) {
    if (typeof entry !== 'object' || entry === null) return null;
    /** @type {Record<string, unknown>} */
    const setting = entry;
    if (setting.page !== 'field') continue;
    const { name, label, hint, min, max, whole, words, patterns } = setting;
    const texts = [name, label, hint, setting.default].every(text => typeof text === 'string');
    const range = typeof min === 'number' && typeof max === 'number' && min <= max;
    if (!texts || !isWords(words) || (patterns !== undefined && !isWords(patterns))) return null;
    if (whole !== undefined && typeof whole !== 'boolean') return null;
    if (!words.length && !range) return null;
    fields.push(/** @type {FieldSetting} */ (setting));
  }
  return fields.some(({ name, words }) => name === 'pattern' && words.length) ? fields : null;
}

const UnreadableSettings =
  "The explorer's settings could not be read, so it cannot run on this page. Reloading the page may help.";

// What each menu's choices say to a teacher; a choice the page has no words for shows its
// own, and a menu whose default is none has a first choice that leaves it to the explorer.
/** @type {Record<string, string>} */
const ChoiceWords = {
  zipf: 'Zipf: the small numbers far more often',
  uniform: 'uniform: every number alike',
  geometric: 'geometric: each number less often than the one before',
  phases: 'phases: a few numbers at a time',
  alternate: 'alternate: the last two in turn',
  log: 'the first searches spread out (log)',
  linear: 'every stretch of searches alike (linear)',
};
const LeftToTheExplorer = 'whichever suits the pattern';

// The form's field for `setting`: its label around its control and its hint, which the
// control names as its description (the hint is hidden from a screen reader, which hears it
// there).
/** @param {FieldSetting} setting */
function fieldElement(setting) {
  const label = document.createElement('label');
  const hintId = `hint-${setting.name}`;
  /** @type {HTMLInputElement | HTMLSelectElement} */
  let control;
  if (setting.words.length) {
    label.className = 'menu';
    control = document.createElement('select');
    const choices = [...(setting.default === '' ? [''] : []), ...setting.words];
    control.append(
      ...choices.map(word => new Option(word === '' ? LeftToTheExplorer : (ChoiceWords[word] ?? word), word)),
    );
  } else {
    control = document.createElement('input');
    control.type = 'number';
    control.min = String(setting.min);
    control.max = String(setting.max);
    if (!setting.whole) control.step = 'any';
  }
  control.name = setting.name;
  control.setAttribute('aria-describedby', hintId);
  if (control instanceof HTMLInputElement) control.defaultValue = setting.default;
  else control.value = setting.default;
  const hint = document.createElement('small');
  hint.className = 'hint';
  hint.setAttribute('aria-hidden', 'true');
  hint.id = hintId;
  hint.textContent = setting.hint;
  label.append(`${setting.label} `, control, hint);
  return label;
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
  const fields = formFields(table) ?? [];
  form.prepend(...fields.map(fieldElement));
  const known = new Set(fields.map(setting => setting.name));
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
  const guess = byId('explore-guess', HTMLSelectElement);
  const guessVerdict = byId('explore-guess-verdict', HTMLElement);

  const checkChart = slideWhenWide(/** @type {HTMLElement} */ (shown.picture.querySelector('.slides')));
  shown.chart.addEventListener('load', checkChart);
  // The chart grows in large type while its box keeps its width: its own size is watched too.
  new ResizeObserver(checkChart).observe(shown.chart);
  // The findings shown in `place`, drawn from the computation's data: the title, the table
  // in a box that slides sideways on a narrow screen (its row labels kept in sight), what
  // each row means, and the notes.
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
   * @param {unknown} findings the findings as the computation wrote them, parsed, or null for none
   * @param {{ everySearchElsewhere?: boolean }} [options]
   */
  const showTable = (place, findings, options = {}) => {
    const { box, check } = /** @type {{ box: HTMLElement, check: () => void }} */ (boxes.get(place));
    const drawn = findings && parts ? parts.drawnFindings(findings, options) : null;
    if (!drawn) {
      place.replaceChildren();
      return;
    }
    const paragraph = (/** @type {string} */ words) => {
      const made = document.createElement('p');
      made.textContent = words;
      return made;
    };
    // The title is the table's caption for a screen reader; on the screen it is a
    // paragraph, which wraps to the screen's width where a caption takes the table's.
    const title = paragraph(drawn.title);
    title.className = 'title';
    title.setAttribute('aria-hidden', 'true');
    const { tableElement, explanationsElement } = /** @type {RunParts} */ (parts);
    box.replaceChildren(tableElement(drawn, place.id));
    // How to read its figures, by the table, before a reader meets them.
    const key = drawn.key.map(paragraph);
    for (const line of key) line.className = 'key';
    const explained = explanationsElement(drawn, place.id);
    // The notes kept together, so that a printed page never holds one of them alone.
    const notes = document.createElement('div');
    notes.className = 'notes';
    notes.append(...drawn.notes.map(paragraph));
    place.replaceChildren(
      title,
      ...key,
      box,
      ...(explained ? [explained] : []),
      ...(drawn.notes.length ? [notes] : []),
    );
    check();
  };

  // Hides what the chosen pattern does not use; a hidden setting is not sent.
  const showSettingsOf = () => {
    const pattern = control('pattern').value;
    for (const { name, patterns } of fields) {
      labelOf(name).hidden = patterns !== undefined && !patterns.includes(pattern);
    }
  };
  // The settings shown, as [name, value] pairs; one whose default is none (the time axis)
  // is not sent while it is left at none, so that the computation chooses.
  /** @returns {[string, string][]} */
  const formSettings = () =>
    fields
      .filter(
        setting => !labelOf(setting.name).hidden && !(setting.default === '' && control(setting.name).value === ''),
      )
      .map(({ name }) => [name, control(name).value]);

  // The panel's run as one model, which the panel is drawn from and never read back from.
  // A run is prepared (its computation fetched and compiled), runs, and ends done, refused
  // (the computation would not take its settings), failed or cancelled; a link's long run
  // is held for Run. The workers stay for the next run, their computation compiled. The
  // warm-up (below) runs on the same workers, its results apart from the panel's.
  /** @type {Panel} */
  const panel = { state: 'idle', workers: null, asked: false, warmUp: 'none', warming: null, asking: null };
  const going = () => panel.state === 'preparing' || panel.state === 'running';
  // The model as the tests and the benchmark wait on it: they see the run's state and how
  // the warm-up went without reading the panel's words.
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
    // Cancel goes once the run is over; the keyboard's focus on it goes to Run, beside it,
    // rather than to the page's start.
    const cancelHadFocus = document.activeElement === shown.cancel;
    shown.cancel.hidden = !going();
    if (cancelHadFocus && shown.cancel.hidden) {
      /** @type {HTMLButtonElement} */ (form.querySelector('button[type=submit]')).focus();
    }
    if (!going()) shown.estimate.textContent = '';
    draw();
  };
  // The one place a run ends. Workers that failed are not kept: had their own script failed
  // to load, the connection lost, a message sent to them later would never be answered; nor
  // those of a run cancelled, every one stopped where it stands.
  /**
   * @param {'done' | 'refused' | 'failed' | 'cancelled'} state
   * @param {string} words
   */
  const endRun = (state, words) => {
    if (state === 'failed' || state === 'cancelled') {
      panel.workers?.terminate();
      panel.workers = null;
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
  // A run still going when another is asked for is cancelled. A run done is told to `onDone`
  // with its findings parsed from their JSON, once, or null where it wrote none.
  /**
   * @param {[string, string][]} settings
   * @param {object} then
   * @param {string} [then.input]
   * @param {(done: Done, findings: unknown) => void} then.onDone
   * @param {string} [then.doneWords]
   */
  const run = (settings, then) => {
    panel.asked = true;
    // What the run waits for first: what makes it, where that is still to be fetched, and a
    // warm-up under way, whose workers it then takes over, ready. Shown as preparing
    // meanwhile; the run goes on from there unless another has been asked for, or this one
    // cancelled, meanwhile.
    if (!parts || panel.warming) {
      const first = parts ? panel.warming : fetchParts();
      if (going()) endRun('cancelled', '');
      enter('preparing', 'Running…');
      const asked = (panel.asking = {});
      first?.then(
        () => panel.asking === asked && panel.state === 'preparing' && run(settings, then),
        error => panel.asking === asked && endRun('failed', `The computation failed: ${error.message}`),
      );
      return;
    }
    panel.asking = null;
    const { input, onDone, doneWords = 'Done.' } = then;
    if (going()) endRun('cancelled', '');
    const runner = panel.workers ?? new parts.ExplorePool();
    panel.workers = runner;
    // For the tests and the benchmark: how many workers the run is shared among.
    form.dataset.workers = String(runner.count);
    shown.progress.value = 0;
    shown.warnings.hidden = true;
    enter('preparing', 'Running…');
    // Workers since dropped (their run cancelled or replaced) have nothing more to say.
    const ours = () => panel.workers === runner;
    /** @param {string} message */
    const failed = message => {
      if (ours()) endRun('failed', `The computation failed: ${message}`);
    };
    const estimate = timeLeft();
    runner.run(
      program('transposition-explore.wasm'),
      { args: settings.flatMap(([name, value]) => [`--${name}`, value]), input },
      {
        ready: () => {
          if (!ours() || panel.state !== 'preparing') return false;
          enter('running', 'Running…');
          return true;
        },
        progress: ([done, total]) => {
          shown.progress.max = total;
          shown.progress.value = done;
          shown.estimate.textContent = estimate.after(done, total);
        },
        done: done => {
          const { status, errors } = done;
          form.dataset.memory = String(done.memory);
          if (status !== 0) {
            endRun('refused', errors.trim() || `The computation ended with status ${status}.`);
            return;
          }
          endRun('done', doneWords);
          /** @type {unknown} */
          const findings = done.json ? JSON.parse(done.json) : null;
          // What the computation noted of a run it still made (a number it skipped, say) is
          // shown with the results, from its data rather than the command line's words.
          shown.warnings.textContent = findings
            ? /** @type {RunParts} */ (parts).warningLines(findings).join('\n')
            : '';
          shown.warnings.hidden = !shown.warnings.textContent;
          onDone(done, findings);
        },
        failed,
      },
    );
  };

  /**
   * @param {Done} done
   * @param {unknown} findings
   * @param {{ everySearchElsewhere?: boolean }} [options]
   */
  const showResults = ({ csv, svg }, findings, options = {}) => {
    forget();
    showTable(shown.table, findings, options);
    // The guess made before the run, settled by its figures.
    const { drawnFindings, raceVerdict } = /** @type {RunParts} */ (parts);
    const guessed = drawnFindings(findings) ? raceVerdict(/** @type {Findings} */ (findings), guess.value) : null;
    guessVerdict.textContent = guessed ?? '';
    showTable(shown.trace, null);
    shown.chart.src = blobUrl(svg, 'image/svg+xml');
    shown.chart.hidden = shown.picture.hidden = false;
    checkChart();
    shown.csv.href = blobUrl(csv, 'text/csv');
    shown.svg.href = blobUrl(svg, 'image/svg+xml');
    shown.csv.hidden = shown.svg.hidden = false;
  };

  /**
   * A run of the settings; one a link asked for brings its results into sight, chart first,
   * unless the reader has moved on meanwhile.
   * @param {[string, string][]} settings
   * @param {{ fromLink?: boolean }} [options]
   */
  const runSettings = (settings, { fromLink = false } = {}) => {
    showTable(shown.table, null);
    shown.chart.hidden = shown.picture.hidden = shown.csv.hidden = shown.svg.hidden = true;
    const unmoved = fromLink ? whileUnmoved() : () => false;
    run(settings, {
      onDone: (done, findings) => {
        showResults(done, findings);
        if (!fromLink) return;
        // Once the chart is drawn at its size, the page laid out around it, and for a moment
        // after, as the rest of the page settles (the program's first lines coming in above
        // it, say); and once the page has loaded, where the run was quicker than that.
        const land = () => unmoved() && shown.picture.scrollIntoView({ block: 'start' });
        shown.chart
          .decode()
          .catch(() => {})
          .then(() => {
            requestAnimationFrame(land);
            const settling = new ResizeObserver(() => requestAnimationFrame(land));
            settling.observe(document.body);
            setTimeout(() => settling.disconnect(), 2000);
          });
        onceLoaded(() => requestAnimationFrame(land));
      },
    });
    // Its progress in sight while it goes on, the page laid out in full.
    if (fromLink) onceLoaded(() => unmoved() && going() && shown.progress.scrollIntoView({ block: 'center' }));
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
  // settings, so that no link from it claims to open this replay, and the page says how to
  // bring them back.
  const ReplayDone =
    'Done: these are the searches typed on this page. To have them again another time, press Link to these searches, keep the address, and press Replay my searches there.';
  byId('explore-replay', HTMLButtonElement).addEventListener('click', () => {
    const numbers = typed().join('\n');
    // Nothing typed yet: said in the page's words, not the computation's.
    if (!numbers.trim()) {
      enter('refused', 'There is nothing to replay yet: type some numbers into the program above first.');
      return;
    }
    history.replaceState(null, '', `${location.pathname}#explorer`);
    run([['replay', '-']], {
      input: numbers,
      doneWords: ReplayDone,
      onDone: (result, findings) => {
        // A replay's searches are few: the trace below shows every one of them, as many as
        // the explorer's table of settings lets a trace show.
        showResults(result, findings, { everySearchElsewhere: true });
        const mostTraced = table.find(setting => setting.name === 'trace')?.max;
        run(
          [
            ['replay', '-'],
            ['trace', String(mostTraced)],
          ],
          { input: numbers, doneWords: ReplayDone, onDone: (_, trace) => showTable(shown.trace, trace) },
        );
      },
    });
  });

  // An engine runs a fresh program's code unoptimised at first, and optimises what runs
  // often in the background: a teacher's first Run would take about a third longer than the
  // next. So once the panel comes into view, and the page idles, a short run is made on the
  // panel's workers, started for it, and its results dropped: what the engine optimised
  // belongs to the compiled program, and the workers, their scripts loaded and run, are
  // ready for Run. A Run pressed meanwhile waits the moment it takes. Left out where a run
  // has been asked for already, even one that failed; a failure here is left for Run to
  // meet and report.
  const warmUp = () => {
    if (panel.asked || panel.warmUp !== 'none') return;
    panel.warmUp = 'running';
    draw();
    panel.warming = new Promise(resolve => {
      const end = (/** @type {'done' | 'failed'} */ state) => {
        if (state === 'failed') {
          panel.workers?.terminate();
          panel.workers = null;
        }
        panel.warmUp = state;
        panel.warming = null;
        draw();
        resolve(null);
      };
      fetchParts().then(
        ({ ExplorePool }) => {
          const workers = new ExplorePool();
          panel.workers = workers;
          workers.run(
            program('transposition-explore.wasm'),
            { args: ['--runs', '2000'] },
            { done: ({ status }) => end(status === 0 ? 'done' : 'failed'), failed: () => end('failed') },
          );
        },
        () => end('failed'),
      );
    });
  };
  // A page whose table of settings cannot be read has no form to run: it says so and does
  // not offer Run, rather than send the computation settings it cannot show.
  if (!fields.length) {
    /** @type {HTMLButtonElement} */ (form.querySelector('button[type=submit]')).disabled = true;
    enter('failed', UnreadableSettings);
    return;
  }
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
    const unknown = linked.find(([name]) => !known.has(name));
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
    runSettings(linked, { fromLink: true });
  }
}
