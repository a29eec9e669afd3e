// The explorer's panel: a teacher sets the pattern, runs it in a worker, and gets the
// chart, the table and the files; the URL holds the settings, so a link opens the same run.
// Everything from the URL, the computation or a replay is shown as text, never as HTML.

// The settings, named as on the command line, and the patterns each one belongs to.
const Settings = [
  { name: 'pattern' },
  { name: 'exponent', patterns: ['zipf'] },
  { name: 'ratio', patterns: ['geometric'] },
  { name: 'working-set', patterns: ['phases'] },
  { name: 'phase-length', patterns: ['phases'] },
  { name: 'size' },
  { name: 'runs', patterns: ['zipf', 'uniform', 'geometric', 'phases'] },
  { name: 'accesses' },
  { name: 'seed', patterns: ['zipf', 'uniform', 'geometric', 'phases'] },
];
const Known = new Set(Settings.map((setting) => setting.name));

export function setUpExplorer({ typed }) {
  const form = document.getElementById('explorer');
  const control = (name) => form.elements.namedItem(name);
  const shown = {
    status: document.getElementById('explore-status'),
    progress: document.getElementById('explore-progress'),
    chart: document.getElementById('explore-chart'),
    table: document.getElementById('explore-table'),
    trace: document.getElementById('explore-trace'),
    csv: document.getElementById('explore-csv'),
    svg: document.getElementById('explore-svg'),
    cancel: document.getElementById('explore-cancel'),
  };
  let worker = null;
  let links = [];

  // Hides what the chosen pattern does not use; a hidden setting is not sent.
  const showSettingsOf = () => {
    const pattern = control('pattern').value;
    for (const { name, patterns } of Settings) {
      control(name).closest('label').hidden = Boolean(patterns) && !patterns.includes(pattern);
    }
  };
  const formSettings = () =>
    Settings.filter(({ name }) => !control(name).closest('label').hidden).map(({ name }) => [
      name,
      control(name).value,
    ]);

  const say = (text, state) => {
    shown.status.textContent = text;
    form.dataset.state = state;
  };

  const forget = () => {
    links.forEach((link) => URL.revokeObjectURL(link));
    links = [];
  };
  const blobUrl = (text, type) => {
    const link = URL.createObjectURL(new Blob([text], { type }));
    links.push(link);
    return link;
  };

  // Runs the computation with `settings` ([name, value] pairs); `input` is for a replay.
  // The worker stays for the next run, its computation compiled; a run still going when
  // another is asked for is ended with its worker.
  let running = false;
  const run = (settings, { input, onDone }) => {
    if (running) {
      worker.terminate();
      worker = null;
    }
    worker ??= new Worker(new URL('explore-worker.js', import.meta.url), { type: 'module' });
    running = true;
    shown.progress.value = 0;
    shown.cancel.hidden = false;
    say('Running…', 'running');
    worker.onmessage = ({ data }) => {
      if (data.progress) {
        const [done, total] = data.progress;
        shown.progress.max = total;
        shown.progress.value = done;
        return;
      }
      running = false;
      shown.cancel.hidden = true;
      const { status, errors } = data.done;
      form.dataset.memory = data.done.memory;
      if (status !== 0) {
        say(errors.trim() || `The computation ended with status ${status}.`, 'refused');
        return;
      }
      say('Done.', 'done');
      onDone(data.done);
    };
    worker.onerror = (event) => {
      running = false;
      say(`The computation failed: ${event.message}`, 'failed');
      shown.cancel.hidden = true;
    };
    const args = settings.flatMap(([name, value]) => [`--${name}`, value]);
    worker.postMessage({ args, input });
  };

  const showResults = ({ table, csv, svg }) => {
    forget();
    shown.table.textContent = table;
    shown.trace.textContent = '';
    shown.chart.src = blobUrl(svg, 'image/svg+xml');
    shown.chart.hidden = false;
    shown.csv.href = blobUrl(csv, 'text/csv');
    shown.svg.href = blobUrl(svg, 'image/svg+xml');
    shown.csv.hidden = shown.svg.hidden = false;
  };

  const runSettings = (settings) => {
    shown.table.textContent = '';
    shown.chart.hidden = shown.csv.hidden = shown.svg.hidden = true;
    run(settings, { onDone: showResults });
  };

  form.addEventListener('change', (event) => {
    if (event.target === control('pattern')) showSettingsOf();
  });
  form.addEventListener('submit', (event) => {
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
    say('Cancelled.', 'cancelled');
  });
  document.getElementById('explore-replay').addEventListener('click', () => {
    const numbers = typed().join('\n');
    run([['replay', '-']], {
      input: numbers,
      onDone: (result) => {
        showResults(result);
        run(
          [
            ['replay', '-'],
            ['trace', '1000000'],
          ],
          { input: numbers, onDone: ({ table }) => (shown.trace.textContent = table) },
        );
      },
    });
  });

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
    for (const [name, value] of linked) control(name).value = value;
    showSettingsOf();
    runSettings(linked);
  }
}
