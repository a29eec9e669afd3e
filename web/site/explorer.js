// The explorer's panel: a teacher sets the pattern, runs it in a worker, and gets the
// chart, the table and the files; the URL holds the settings, so a link opens the same run.
// Everything from the URL, the computation or a replay is shown as text, never as HTML.
import { drawnFindings, explanationsElement, tableElement, warningLines } from './findings-view.js';
import { explorerWorker, program } from './resources.js';

// The form's settings, named as on the command line, and the patterns each one belongs to;
// an optional one is not sent while its field is empty. The explorer's own table of
// settings holds the same (the computation prints it on --settings), and the page's test
// holds this list, the form's labels, ranges and menu to it.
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

// A box that slides sideways when what it holds is wider than it: then, and only then, it
// is a named region that takes focus, so that the keyboard can slide it too.
function slideWhenWide(box) {
  const check = () => {
    if (!box.isConnected) return;
    const wide = box.scrollWidth > box.clientWidth + 1;
    box.parentElement.dataset.slides = wide;
    if (wide) {
      box.tabIndex = 0;
      box.setAttribute('role', 'region');
      box.setAttribute('aria-label', box.dataset.label);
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
export function estimatedSeconds(settings) {
  const given = new Map(settings);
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
export function aboutTime(seconds) {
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
function fieldHolds(field, value) {
  if (field.tagName === 'SELECT') return [...field.options].some(option => option.value === value);
  if (field.type !== 'number') return true;
  return /^-?(?:\d+(?:\.\d+)?|\.\d+)(?:[eE][-+]?\d+)?$/.test(value) && Number.isFinite(Number(value));
}

export function setUpExplorer({ typed }) {
  const form = document.getElementById('explorer');
  const control = name => form.elements.namedItem(name);
  const shown = {
    status: document.getElementById('explore-status'),
    warnings: document.getElementById('explore-warnings'),
    estimate: document.getElementById('explore-estimate'),
    progress: document.getElementById('explore-progress'),
    picture: document.getElementById('explore-picture'),
    chart: document.getElementById('explore-chart'),
    table: document.getElementById('explore-table'),
    trace: document.getElementById('explore-trace'),
    csv: document.getElementById('explore-csv'),
    svg: document.getElementById('explore-svg'),
    cancel: document.getElementById('explore-cancel'),
  };
  let worker = null;
  let links = [];

  const checkChart = slideWhenWide(shown.picture.querySelector('.slides'));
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
  const showTable = (place, json, options = {}) => {
    const { box, check } = boxes.get(place);
    const drawn = json ? drawnFindings(JSON.parse(json), options) : null;
    if (!drawn) {
      place.replaceChildren();
      return;
    }
    const paragraph = words => {
      const made = document.createElement('p');
      made.textContent = words;
      return made;
    };
    // The title is the table's caption for a screen reader; on the screen it is a
    // paragraph, which wraps to the screen's width where a caption takes the table's.
    const title = paragraph(drawn.title);
    title.className = 'title';
    title.setAttribute('aria-hidden', 'true');
    box.replaceChildren(tableElement(drawn, place.id));
    const explained = explanationsElement(drawn, place.id);
    place.replaceChildren(title, box, ...(explained ? [explained] : []), ...drawn.notes.map(paragraph));
    check();
  };

  // Hides what the chosen pattern does not use; a hidden setting is not sent.
  const showSettingsOf = () => {
    const pattern = control('pattern').value;
    for (const { name, patterns } of Settings) {
      control(name).closest('label').hidden = Boolean(patterns) && !patterns.includes(pattern);
    }
  };
  const formSettings = () =>
    Settings.filter(
      ({ name, optional }) => !control(name).closest('label').hidden && !(optional && control(name).value === ''),
    ).map(({ name }) => [name, control(name).value]);

  const say = (text, state) => {
    shown.status.textContent = text;
    form.dataset.state = state;
  };

  const forget = () => {
    links.forEach(link => URL.revokeObjectURL(link));
    links = [];
  };
  const blobUrl = (text, type) => {
    const link = URL.createObjectURL(new Blob([text], { type }));
    links.push(link);
    return link;
  };

  // Runs the computation with `settings` ([name, value] pairs); `input` is for a replay.
  // The worker stays for the next run, its computation compiled, unless the run failed; a
  // run still going when another is asked for is ended with its worker.
  let running = false;
  let asked = false; // whether a run has been asked for since the page opened
  const run = (settings, { input, onDone, doneWords = 'Done.' }) => {
    asked = true;
    if (running) {
      worker.terminate();
      worker = null;
    }
    worker ??= explorerWorker();
    const runner = worker;
    running = true;
    shown.progress.value = 0;
    shown.cancel.hidden = false;
    say('Running…', 'running');
    shown.warnings.hidden = true;
    const estimate = timeLeft();
    worker.onmessage = ({ data }) => {
      if (data.failed) {
        failed(data.failed);
        return;
      }
      if (data.progress) {
        const [done, total] = data.progress;
        shown.progress.max = total;
        shown.progress.value = done;
        shown.estimate.textContent = estimate.after(done, total);
        return;
      }
      running = false;
      shown.estimate.textContent = '';
      shown.cancel.hidden = true;
      const { status, errors } = data.done;
      form.dataset.memory = data.done.memory;
      if (status !== 0) {
        say(errors.trim() || `The computation ended with status ${status}.`, 'refused');
        return;
      }
      say(doneWords, 'done');
      // What the computation noted of a run it still made (a number it skipped, say) is
      // shown with the results, from its data rather than the command line's words.
      shown.warnings.textContent = data.done.json ? warningLines(JSON.parse(data.done.json)).join('\n') : '';
      shown.warnings.hidden = !shown.warnings.textContent;
      onDone(data.done);
    };
    // A worker that failed is not kept: had its own script failed to load, the connection
    // lost, a message sent to it later would never be answered.
    function failed(message) {
      if (worker !== runner) return; // a run since cancelled or replaced
      worker.terminate();
      worker = null;
      running = false;
      shown.estimate.textContent = '';
      say(`The computation failed: ${message}`, 'failed');
      shown.cancel.hidden = true;
    }
    worker.onerror = event => failed(event.message);
    worker.onmessageerror = () => failed('a message from the computation could not be read');
    const args = settings.flatMap(([name, value]) => [`--${name}`, value]);
    program('transposition-explore.wasm').then(
      module => runner.postMessage({ module, args, input }),
      error => failed(error.message),
    );
  };

  const showResults = ({ json, csv, svg }, options = {}) => {
    forget();
    showTable(shown.table, json, options);
    showTable(shown.trace, '');
    shown.chart.src = blobUrl(svg, 'image/svg+xml');
    shown.chart.hidden = shown.picture.hidden = false;
    checkChart();
    shown.csv.href = blobUrl(csv, 'text/csv');
    shown.svg.href = blobUrl(svg, 'image/svg+xml');
    shown.csv.hidden = shown.svg.hidden = false;
  };

  const runSettings = settings => {
    showTable(shown.table, '');
    shown.chart.hidden = shown.picture.hidden = shown.csv.hidden = shown.svg.hidden = true;
    run(settings, { onDone: showResults });
  };

  // The time a run would take, said as the settings change, where it is long enough to
  // matter; a run going on says its own time left instead.
  const sayEstimate = () => {
    if (running) return;
    if (form.dataset.state === 'held') say('', 'idle');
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
  shown.cancel.addEventListener('click', () => {
    worker?.terminate();
    worker = null;
    running = false;
    shown.cancel.hidden = true;
    shown.estimate.textContent = '';
    say('Cancelled.', 'cancelled');
  });
  // The searches typed here are not in the address: it is cleared of a simulation's
  // settings, so that no link from it claims to open this replay, and the page says so.
  const ReplayDone =
    'Done. This replays the searches typed on this page; the address does not hold them, so a link will not bring this replay back.';
  document.getElementById('explore-replay').addEventListener('click', () => {
    const numbers = typed().join('\n');
    history.replaceState(null, '', `${location.pathname}#explorer`);
    run([['replay', '-']], {
      input: numbers,
      doneWords: ReplayDone,
      onDone: result => {
        // A replay's searches are few: the trace below shows every one of them.
        showResults(result, { everySearchElsewhere: true });
        run(
          [
            ['replay', '-'],
            ['trace', '1000000'],
          ],
          { input: numbers, doneWords: ReplayDone, onDone: ({ json }) => showTable(shown.trace, json) },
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
    if (asked || form.dataset.warmUp) return;
    form.dataset.warmUp = 'running';
    const helper = explorerWorker();
    const end = state => {
      helper.terminate();
      form.dataset.warmUp = state;
    };
    helper.onmessage = ({ data }) => {
      if (data.done || data.failed) end(data.done?.status === 0 ? 'done' : 'failed');
    };
    helper.onerror = () => end('failed');
    program('transposition-explore.wasm').then(
      module => helper.postMessage({ module, args: ['--runs', '2000'] }),
      () => end('failed'),
    );
  };
  const whenIdle = task =>
    window.requestIdleCallback ? requestIdleCallback(task, { timeout: 1000 }) : setTimeout(task, 200);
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
      say(`The link's setting "${unknown[0].slice(0, 40)}" is not one the explorer has.`, 'refused');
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
      say(
        `This run is long: it would take ${aboutTime(seconds)} on a typical computer, so it has not been started. ` +
          'Press Run to start it anyway, or ask for fewer runs or searches.',
        'held',
      );
      return;
    }
    runSettings(linked);
  }
}
