// The web page, measured in headless Chromium: the bytes it transfers, the time to its first
// prompt, and the time from Enter to the reply on screen, at the terminal and in the plain
// text view of a phone; the page in one file, its size and its first prompt from disk; Asyncify's cost in .wasm size; and the explorer's default run in the
// page against the native tool on one thread, in Chromium, Firefox and WebKit, and its memory
// in the page against its runs; and the exact best possible for 8 numbers over 1,000 searches
// computed in the page's worker, against native, in the same three engines.
// Run from the web build:
//   node build/web/bench/web_bench.mjs [--screenshot FILE] [--explorer-screenshot FILE]
//                                      [--phone-screenshot FILE] [--projector-screenshot FILE]
//   node build/web/bench/web_bench.mjs --explorer-only   # the explorer's run times alone
//   node build/web/bench/web_bench.mjs --optimum-only    # the exact best possible alone
//   node build/web/bench/web_bench.mjs --typing-only     # first prompts and Enter to reply alone
//   node build/web/bench/web_bench.mjs --bytes-only      # what the page transfers alone
//   node build/web/bench/web_bench.mjs --steps-only      # Enter to reply with each step shown or not
//   node build/web/bench/web_bench.mjs --memory-only     # the explorer's memory against its runs alone
//   node build/web/bench/web_bench.mjs --reader-only     # the page's reader of the dialogue, in Node
//   node build/web/bench/web_bench.mjs --predict-only    # Check to reply, and a 2,000-search exercise
//   node build/web/bench/web_bench.mjs --paste-only [--paste-sizes 1000,3000] [--paste-text-bytes N] [--site DIR]
//        # long pastes alone: numbers into the terminal and the text view, and a text, in
//        # Chromium, against the Node entry; --site measures another build of the site
//   ... --doc docs/performance.md   # each table measured goes into the performance document too
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { launch, paste, serve, Viewports, waitForRead } from '../tests/page.mjs';

/** @typedef {import('../tests/page.mjs').Browser} Browser */
/** @typedef {import('../tests/page.mjs').Page} Page */
/** @typedef {'terminal' | 'text'} View */

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = path.join(root, 'site');
const Loads = 20;
const Turns = 50;
const median = (/** @type {number[]} */ values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kilobytes = (/** @type {number} */ bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const gzipped = (/** @type {Buffer} */ bytes, level = 6) => zlib.gzipSync(bytes, { level }).length;

// With --doc DOCUMENT, each table measured is written into the performance document as well,
// by bench/report.py (copied beside this file), which adds the date, the machine and this
// very command, so that a figure there changes by measuring it again.
const docWanted = process.argv.indexOf('--doc');
const performanceDocument = docWanted > 0 ? path.resolve(process.argv[docWanted + 1]) : null;
/**
 * @param {string} section
 * @param {string} title
 * @param {{ header: string[], numeric: boolean[], rows: string[][] }} table
 * @param {string} note
 */
function report(section, title, table, note) {
  if (!performanceDocument) return;
  const file = path.join(os.tmpdir(), `web-bench-${process.pid}-${section}.json`);
  fs.writeFileSync(file, JSON.stringify(table));
  const command = ['node', 'build/web/bench/web_bench.mjs', ...process.argv.slice(2)].join(' ');
  try {
    execFileSync(
      'python3',
      [path.join(root, 'bench', 'report.py'), performanceDocument, '--section', section, '--title', title].concat([
        '--table',
        file,
        '--command',
        command,
        '--build',
        root,
        '--also',
        `Node ${process.version}`,
        '--note',
        note,
      ]),
      { stdio: 'inherit' },
    );
  } finally {
    fs.rmSync(file);
  }
}
/** @param {number} milliseconds */
const inSeconds = milliseconds => (milliseconds / 1000).toFixed(2);

// Records, in the page, when the program's waits are on screen: the page counts a wait
// only once xterm has drawn all that came before it.
function recordWaits() {
  window.benchWaits = [];
  new MutationObserver(() => window.benchWaits.push(performance.now())).observe(document, {
    subtree: true,
    attributes: true,
    attributeFilter: ['data-reads'],
  });
  window.benchEnters = [];
  document.addEventListener(
    'keydown',
    event => {
      if (event.key === 'Enter') window.benchEnters.push(performance.now());
    },
    true,
  );
}

// How long after the first prompt what the page fetches is still counted.
const AfterPrompt = 3000;
// What the page fetched, in its own clock: each file asked for before the frame that drew
// the first prompt, or after it.
/**
 * @param {Browser} browser
 * @param {string} url
 */
async function transfers(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await waitForRead(page, 1);
  await new Promise(resolve => setTimeout(resolve, AfterPrompt));
  const fetched = await page.evaluate(() => {
    const prompt = performance.getEntriesByName('first prompt on screen')[0]?.startTime ?? Infinity;
    const page = { name: location.href, startTime: 0 };
    return [page, ...performance.getEntriesByType('resource')].map(({ name, startTime }) => ({
      file: new URL(name).pathname,
      before: startTime <= prompt,
    }));
  });
  await page.close();
  return fetched.map(({ file, before }) => {
    const bytes = fs.readFileSync(path.join(site, file === '/' ? 'index.html' : file));
    return { file, raw: bytes.length, gzip: gzipped(bytes), gzip9: gzipped(bytes, 9), before };
  });
}

// The views as measured: the terminal on a desktop, the text view on a phone.
const Views = {
  terminal: { viewport: Viewports.laptop },
  text: { viewport: Viewports.phone },
};

/**
 * @param {Browser} browser
 * @param {string} url
 * @param {View} [view]
 */
async function firstPrompts(browser, url, view = 'terminal') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(Views[view].viewport);
  await page.evaluateOnNewDocument(recordWaits);
  const times = [];
  for (let load = 0; load <= Loads; load++) {
    await page.goto(url);
    await waitForRead(page, 1);
    await page.waitForFunction(() => window.benchWaits.length > 0);
    if (load > 0) times.push(await page.evaluate(() => window.benchWaits[0])); // warm loads only
  }
  if ((await page.$eval('body', body => body.dataset.view)) !== view) throw new Error(`not the ${view} view`);
  return { page, times, context };
}

/** @param {Page} page */
async function turns(page) {
  const numbers = ['7', '3', '12', '10', '5', '11', '9', '-4', '1', '6'];
  await page.focus(
    (await page.$eval('body', body => body.dataset.view)) === 'text' ? '#line' : '.xterm-helper-textarea',
  );
  for (let turn = 0; turn < Turns; turn++) {
    await page.keyboard.type(numbers[turn % numbers.length]);
    await page.keyboard.press('Enter');
    await waitForRead(page, turn + 2);
    await page.waitForFunction(n => window.benchWaits.length >= n, {}, turn + 2);
  }
  const { enters, waits } = await page.evaluate(() => ({
    enters: window.benchEnters,
    waits: window.benchWaits,
  }));
  return enters.map((enter, turn) => waits[turn + 1] - enter);
}

function asyncifyCost() {
  const compiled = path.join(root, 'src', 'transposition-search.wasm');
  const plain = path.join(os.tmpdir(), `plain-${process.pid}.wasm`);
  execFileSync('wasm-opt', ['-O2', '--strip-debug', '--strip-producers', compiled, '-o', plain]);
  const sizes = [plain, path.join(site, 'transposition-search.wasm')].map(file => fs.readFileSync(file));
  fs.rmSync(plain);
  return sizes.map(bytes => ({ raw: bytes.length, gzip: gzipped(bytes), gzip9: gzipped(bytes, 9) }));
}

// The explorer's default run as a teacher waits for it, from the click on Run to the frame
// that shows its chart, against the native tool on as many threads as the page had
// workers, in each engine the tests use: the first run on a freshly loaded page, in a
// browser of its own each time so that nothing compiled is kept from before, and the runs
// after it on the same page. A page is clicked once it shows its first prompt: at once, and
// again as a teacher who scrolls down to the panel first and clicks Run a second or three
// after it comes into view (an engine runs a fresh program's code unoptimised at first, and
// the panel has it optimised meanwhile). A teacher's link to the same run is timed from
// navigation to its chart. Each is measured on all the workers the page uses and on one,
// the page told that the device has one core. Every run in the page is followed by a
// native run, so that each pair meets the same load on a shared machine; the figures are
// medians, with the least and the most.
const FreshPages = 3;
const LaterRuns = 5;
const Engines = ['chromium', 'firefox', 'webkit'];
// The default run's settings, as a link gives them.
const DefaultLink = '?pattern=zipf&exponent=1&size=11&accesses=1000&runs=10000&seed=20261215';

// Clicks Run and resolves to the milliseconds until the frame that draws the chart.
/** @returns {Promise<number>} */
function timedExplorerRun() {
  return new Promise(resolve => {
    const form = /** @type {HTMLFormElement} */ (document.getElementById('explorer'));
    const chart = /** @type {HTMLImageElement} */ (document.getElementById('explore-chart'));
    const start = performance.now();
    const watch = new MutationObserver(async () => {
      if (form.dataset.state !== 'done') return;
      watch.disconnect();
      await chart.decode();
      requestAnimationFrame(() => resolve(performance.now() - start));
    });
    watch.observe(form, { attributes: true, attributeFilter: ['data-state'] });
    /** @type {HTMLButtonElement} */ (form.querySelector('button[type=submit]')).click();
  });
}

// Resolves to the milliseconds from navigation to the frame that draws a link's chart.
/** @returns {Promise<number>} */
function linkRunShown() {
  return new Promise(resolve => {
    const form = /** @type {HTMLFormElement} */ (document.getElementById('explorer'));
    const chart = /** @type {HTMLImageElement} */ (document.getElementById('explore-chart'));
    const shown = async () => {
      await chart.decode();
      requestAnimationFrame(() => resolve(performance.now()));
    };
    if (form.dataset.state === 'done') {
      shown();
      return;
    }
    const watch = new MutationObserver(() => {
      if (form.dataset.state !== 'done') return;
      watch.disconnect();
      shown();
    });
    watch.observe(form, { attributes: true, attributeFilter: ['data-state'] });
  });
}

// The page told, before its first run, that the device has one core.
const oneCore = () => {
  Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => 1 });
};

const nativeExplorer = path.join(root, '..', 'default', 'tools', 'explore', 'transposition-explore');
/** @param {number} threads */
function nativeRun(threads) {
  const start = performance.now();
  const run = spawnSync(nativeExplorer, ['--threads', String(threads)], {
    stdio: 'ignore',
  });
  if (run.status !== 0) throw new Error(`${nativeExplorer} failed; build it with cmake --build --preset default`);
  return performance.now() - start;
}

/**
 * @param {string} engine
 * @param {string} url
 * @param {'all' | 'one'} workers
 */
async function explorerRuns(engine, url, workers) {
  /** @type {Record<'atOnce' | 1000 | 3000 | 'after' | 'link' | 'native', number[]>} */
  const times = { atOnce: [], [1000]: [], [3000]: [], after: [], link: [], native: [] };
  let threads = 1;
  /** @type {(page: Page, into: number[], time: () => Promise<number>) => Promise<void>} */
  const measure = async (page, into, time) => {
    into.push(await time());
    threads = Number(await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.workers));
    times.native.push(nativeRun(threads));
  };
  let memory = 0;
  for (let fresh = 0; fresh < FreshPages; fresh++) {
    for (const wait of [0, 1000, 3000]) {
      const browser = await launch(engine);
      try {
        const page = await browser.newPage();
        await page.goto(url);
        await waitForRead(page, 1);
        if (workers === 'one') await page.evaluate(oneCore);
        if (wait) {
          await page.evaluate(() => /** @type {HTMLElement} */ (document.getElementById('explorer')).scrollIntoView());
          await new Promise(resolve => setTimeout(resolve, wait));
        }
        const run = () => page.evaluate(timedExplorerRun);
        await measure(page, wait === 1000 || wait === 3000 ? times[wait] : times.atOnce, run);
        if (fresh === 0 && wait === 3000) {
          for (let later = 0; later < LaterRuns; later++) await measure(page, times.after, run);
          memory = Number(await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.memory));
        }
      } finally {
        await browser.close();
      }
    }
    // A link's run: one core is told before the page's scripts run, where the engine's
    // driver can (WebDriver cannot; WebKit's link runs are on all the workers alone).
    const browser = await launch(engine);
    try {
      const page = await browser.newPage();
      if (workers === 'one' && !('evaluateOnNewDocument' in page)) continue;
      if (workers === 'one' && 'evaluateOnNewDocument' in page) await page.evaluateOnNewDocument(oneCore);
      await page.goto(`${url}${DefaultLink}`);
      await measure(page, times.link, () => page.evaluate(linkRunShown));
    } finally {
      await browser.close();
    }
  }
  const native = median(times.native);
  const spread = (/** @type {number[]} */ runs) =>
    runs.length ? `${inSeconds(Math.min(...runs))}–${inSeconds(Math.max(...runs))}` : '—';
  const cells = (/** @type {number[]} */ runs) =>
    runs.length ? [inSeconds(median(runs)), spread(runs), (median(runs) / native).toFixed(2)] : ['—', '—', '—'];
  const figure = (/** @type {number[]} */ runs) =>
    runs.length ? `${(median(runs) / 1000).toFixed(2)} s (${(median(runs) / native).toFixed(2)}x)` : 'not measured';
  return {
    native,
    memory,
    row: [
      engine,
      String(threads),
      ...cells(times.atOnce),
      ...cells(times[1000]),
      ...cells(times[3000]),
      ...cells(times.after),
      ...cells(times.link),
      inSeconds(native),
      spread(times.native),
      (memory / 1048576).toFixed(1),
    ],
    line:
      `${engine.padEnd(9)} ${String(threads).padStart(2)} ${threads === 1 ? 'worker: ' : 'workers:'} first run clicked at once ${figure(times.atOnce)}, ` +
      `a second after the panel shows ${figure(times[1000])}, three seconds after ${figure(times[3000])}; ` +
      `later runs ${figure(times.after)}; a link's run from navigation ${figure(times.link)}`,
  };
}

// The exact best possible (over all 8! arrangements) of 1,000 searches among 8 numbers,
// computed in the page's worker as the explorer's replay does, timed from postMessage to the
// done message: the page compiles the computation and starts its worker itself, so that
// the figure is the computation's alone, not the panel's. The first run in a worker is
// reported apart, since an engine runs fresh code unoptimised at first; then medians of 3
// in the same worker, each followed by a native run so that the pair meets the same load.
// The target: under 2 s in the page.
const OptimumSize = 8;
const OptimumSearches = 1000;
const OptimumRuns = 3;
const OptimumTarget = 2000;
const OptimumArgs = ['--size', String(OptimumSize), '--replay', '-'];

// The searches: number k in proportion to 1/k, drawn by a small seeded generator
// (mulberry32), so that every engine and the native tool replay the same numbers.
function optimumSearches() {
  let state = 20261215;
  const random = () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const weights = Array.from({ length: OptimumSize }, (_, k) => 1 / (k + 1));
  const total = weights.reduce((sum, weight) => sum + weight, 0);
  return (
    Array.from({ length: OptimumSearches }, () => {
      let left = random() * total;
      const k = weights.findIndex(weight => (left -= weight) < 0);
      return k < 0 ? OptimumSize : k + 1;
    }).join('\n') + '\n'
  );
}

// In the page: the computation compiled and its worker started once, kept for the runs.
async function startOptimumWorker() {
  const module = await WebAssembly.compileStreaming(fetch('transposition-explore.wasm'));
  window.benchOptimum = {
    module,
    worker: new Worker('explore-worker.js', { type: 'module' }),
  };
}

// In the page: one run, resolving to its milliseconds from postMessage to the done message,
// with what it reported.
/**
 * @param {string[]} args
 * @param {string} input
 * @returns {Promise<{ milliseconds: number, status: number, results: string, errors: string }>}
 */
function timedOptimumRun(args, input) {
  const { module, worker } = window.benchOptimum;
  return new Promise((resolve, reject) => {
    let start = 0;
    worker.onerror = error => reject(new Error(`the worker failed: ${error.message}`));
    worker.onmessage = (/** @type {MessageEvent<import('../site/explore-worker.js').WorkerMessage>} */ { data }) => {
      if (data.kind === 'failed') reject(new Error(`the worker failed: ${data.failed}`));
      if (data.kind !== 'done') return;
      const milliseconds = performance.now() - start;
      resolve({
        milliseconds,
        status: data.done.status,
        results: data.done.results,
        errors: data.done.errors,
      });
    };
    start = performance.now();
    worker.postMessage({ module, args, input });
  });
}

// The table says how it found the best possible, in a sentence its notes wrap anywhere.
const foundExactly = (/** @type {string} */ table) =>
  table.replace(/\s+/g, ' ').includes('found over every arrangement');

/** @param {string} file */
function nativeOptimum(file) {
  const start = performance.now();
  const run = spawnSync(nativeExplorer, ['--size', String(OptimumSize), '--replay', file], { encoding: 'utf8' });
  const milliseconds = performance.now() - start;
  if (run.status !== 0) throw new Error(`${nativeExplorer} failed; build it with cmake --build --preset default`);
  if (!foundExactly(run.stdout)) throw new Error('native: the best possible was not found over every arrangement');
  return milliseconds;
}

/**
 * @param {string} engine
 * @param {string} url
 * @param {string} input
 * @param {string} file
 */
async function optimumRuns(engine, url, input, file) {
  const browser = await launch(engine);
  /** @type {number[]} */
  const page = [];
  /** @type {number[]} */
  const native = [];
  let first = 0;
  try {
    const tab = await browser.newPage();
    await tab.goto(url);
    await waitForRead(tab, 1);
    await tab.evaluate(startOptimumWorker);
    for (let run = 0; run <= OptimumRuns; run++) {
      const result = await tab.evaluate(timedOptimumRun, OptimumArgs, input);
      if (result.status !== 0 || !foundExactly(result.results)) {
        throw new Error(
          `${engine}: the exact best possible did not run (status ${result.status}): ${result.errors}\n${result.results}`,
        );
      }
      if (run === 0) {
        first = result.milliseconds;
      } else {
        page.push(result.milliseconds);
        native.push(nativeOptimum(file));
      }
    }
  } finally {
    await browser.close();
  }
  return { first, page: median(page), native: median(native) };
}

/** @param {string} url */
async function optimumTimes(url) {
  const input = optimumSearches();
  const file = path.join(os.tmpdir(), `optimum-${process.pid}.txt`);
  fs.writeFileSync(file, input);
  console.log(
    `Exact best possible, ${OptimumSize} numbers, ${OptimumSearches.toLocaleString('en')} searches (1/k skew), ` +
      `in the page's worker, postMessage to done; target under ${OptimumTarget / 1000} s in the page:`,
  );
  const rows = [];
  try {
    for (const engine of Engines) {
      const { first, page, native } = await optimumRuns(engine, url, input, file);
      rows.push([engine, inSeconds(first), inSeconds(page), inSeconds(native)]);
      const seconds = (/** @type {number} */ milliseconds) => `${(milliseconds / 1000).toFixed(2)} s`;
      const verdict = (/** @type {number} */ milliseconds) => (milliseconds < OptimumTarget ? 'under' : 'OVER');
      console.log(
        `  ${engine.padEnd(9)} first run ${seconds(first)} (${(first / native).toFixed(2)}x); ` +
          `later runs ${seconds(page)} (${(page / native).toFixed(2)}x), median of ${OptimumRuns}; ` +
          `native ${seconds(native)}; against the ${OptimumTarget / 1000} s target: ` +
          `first run ${verdict(first)}, later runs ${verdict(page)}`,
      );
    }
  } finally {
    fs.rmSync(file);
  }
  report(
    'web-optimum',
    `The exact best possible of ${OptimumSearches.toLocaleString('en')} searches among ${OptimumSize} numbers, in the page's worker`,
    {
      header: ['engine', 'first run (s)', `later runs, median of ${OptimumRuns} (s)`, 'native (s)'],
      numeric: [false, true, true, true],
      rows,
    },
    `Timed from the message to the worker to its answer, the searches skewed 1/k; each run in the page is followed by a native run. The target is under ${OptimumTarget / 1000} s in the page.`,
  );
}

// The explorer's memory in the page at 10^3, 10^5 and 10^7 runs of 10 searches, from a link
// as a teacher shares one: the worker reports the computation's memory at its end, which is
// the most it had, as WebAssembly's memory never shrinks. 10 searches a run keep ten million
// runs to a minute or so; the memory a run's sums take grows with the searches, not the runs.
const MemoryRuns = [1000, 100000, 10000000];
/**
 * @param {Browser} browser
 * @param {string} url
 */
async function explorerMemory(browser, url) {
  const page = await browser.newPage();
  const peaks = [];
  for (const runs of MemoryRuns) {
    const start = performance.now();
    await page.goto(`${url}?runs=${runs}&accesses=10`);
    // A link's run too long to start unasked waits for Run, as a teacher would press it.
    const panelIn = (/** @type {string[]} */ states) =>
      page.waitForFunction(
        wanted => wanted.includes(/** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.state ?? ''),
        { timeout: 170_000, polling: 100 },
        states,
      );
    await panelIn(['held', 'running', 'done']);
    if ((await page.$eval('#explorer', form => /** @type {HTMLElement} */ (form).dataset.state)) === 'held') {
      await page.click('#explorer button[type=submit]');
    }
    await panelIn(['done']);
    const memory = Number(await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.memory));
    peaks.push({ runs, memory, seconds: (performance.now() - start) / 1000 });
  }
  await page.close();
  return peaks;
}

// The explorer's memory in the page against its runs, as a table.
/** @param {string} url */
async function memoryTimes(url) {
  const browser = await launch('chromium');
  try {
    console.log("Explorer in the page, 10 searches a run: the worker's memory at its peak against the runs");
    const peaks = await explorerMemory(browser, url);
    report(
      'web-explore-memory',
      "The explorer's memory in the page against its runs, 10 searches a run",
      {
        header: ['runs', 'wall time (s)', "the worker's memory at its peak (MiB)"],
        numeric: [true, true, true],
        rows: peaks.map(({ runs, memory, seconds }) => [
          runs.toLocaleString('en'),
          seconds.toFixed(2),
          (memory / 1048576).toFixed(1),
        ]),
      },
      "Each run opened from a link, with Run pressed where the link's run waits for it; the worker reports the computation's memory at its end, the most it had.",
    );
    for (const { runs, memory, seconds } of peaks) {
      console.log(
        `  ${runs.toLocaleString('en').padStart(10)} runs  ${seconds.toFixed(2).padStart(7)} s  ${(memory / 1048576).toFixed(1).padStart(6)} MiB`,
      );
    }
  } finally {
    await browser.close();
  }
}

// The explorer's panel after a run of phases, as a teacher shares it.
/**
 * @param {Browser} browser
 * @param {string} url
 * @param {string} file
 */
async function explorerScreenshot(browser, url, file) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  await page.goto(`${url}?pattern=phases&working-set=4&phase-length=50&size=11&runs=2000&accesses=1000&seed=20261215`);
  await page.waitForFunction(
    () => /** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.state === 'done',
    { timeout: 120_000 },
  );
  const panel = await page.$('section.explore');
  if (!panel) throw new Error('the page has no explorer');
  await panel.screenshot({ path: file });
  await page.close();
}

// The page after 7, 7 and 10 at a screen's size, on a first visit but for the type size chosen.
/**
 * @param {Browser} browser
 * @param {string} url
 * @param {string} file
 * @param {import('../tests/page.mjs').Viewport} viewport
 * @param {string} [type]
 */
async function deviceScreenshot(browser, url, file, viewport, type) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  if (type) await page.evaluateOnNewDocument(chosen => localStorage.setItem('transposition-search.type', chosen), type);
  await page.goto(url);
  const text = (await page.$eval('body', body => body.dataset.view)) === 'text';
  await page.focus(text ? '#line' : '.xterm-helper-textarea');
  for (const [turn, typed] of ['7', '7', '10'].entries()) {
    await waitForRead(page, turn + 1);
    await page.keyboard.type(`${typed}\n`);
  }
  await waitForRead(page, 4);
  await page.screenshot({ path: file });
  await context.close();
}

// In each view, the first prompt and the time from Enter to the reply on screen.
/**
 * @param {string} url
 * @param {Browser} [browser]
 */
async function typingTimes(url, browser) {
  const own = !browser;
  browser ??= await launch('chromium');
  const rows = [];
  try {
    for (const view of /** @type {View[]} */ (['terminal', 'text'])) {
      const { page, times, context } = await firstPrompts(browser, url, view);
      console.log(
        `${view} view: first prompt on screen after navigation, warm browser: median ${median(times).toFixed(1)} ms over ${Loads} loads (${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)})`,
      );
      const replies = await turns(page);
      const spread = (/** @type {number[]} */ values) =>
        [median(values), Math.min(...values), Math.max(...values)].map(ms => ms.toFixed(1));
      rows.push([
        view === 'text' ? 'plain text (a phone, 360 x 740)' : 'terminal (1280 x 900)',
        ...spread(times),
        ...spread(replies),
      ]);
      console.log(
        `${view} view: Enter to the reply and next prompt on screen: median ${median(replies).toFixed(1)} ms over ${Turns} turns (${Math.min(...replies).toFixed(1)} to ${Math.max(...replies).toFixed(1)})`,
      );
      await context.close();
    }
    report(
      'web-typing',
      `The page in ${await browser.version()}: the first prompt, and Enter to the reply`,
      {
        header: ['view', 'first prompt (ms)', 'least', 'most', 'Enter to reply (ms)', 'least', 'most'],
        numeric: [false, true, true, true, true, true, true],
        rows,
      },
      `Served from 127.0.0.1. The first prompt on screen after navigation in a warm browser, median of ${Loads} loads; Enter to the reply and the next prompt on screen, median of ${Turns} turns.`,
    );
  } finally {
    if (own) await browser.close();
  }
}

// Each step shown: Enter to the reply on screen with the steps off and on, a number typed
// while the last search's steps still play (so that they end at once), and when the first
// step is in the page against the frame that shows the reply: it must be drawn in that very
// frame, so no later than the reply's wait is counted there.
const CostSearches = [100, 2000];
const CostLoads = 5;
/** @param {string} url */
async function stepsTimes(url) {
  const browser = await launch('chromium');
  /** @type {string[][]} */
  const rows = [];
  /** @param {number[]} times */
  const spread = times => [median(times), Math.min(...times), Math.max(...times)].map(time => time.toFixed(1));
  try {
    for (const steps of ['off', 'on']) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(Views.terminal.viewport);
      await page.evaluateOnNewDocument(recordWaits);
      await page.evaluateOnNewDocument(wanted => {
        localStorage.setItem('transposition-search.steps', wanted);
        window.benchSteps = [];
        addEventListener('DOMContentLoaded', () =>
          new MutationObserver(() => {
            if (/** @type {HTMLElement} */ (document.getElementById('table')).dataset.step?.endsWith(' 0'))
              window.benchSteps.push(performance.now());
          }).observe(/** @type {HTMLElement} */ (document.getElementById('table')), {
            attributes: true,
            attributeFilter: ['data-step'],
          }),
        );
      }, steps);
      await page.goto(url);
      await waitForRead(page, 1);
      await page.$eval('#steps-speed', select => {
        /** @type {HTMLSelectElement} */ (select).value = 'slow';
      });
      // Each reply arrives while the last search's steps still play: a number at the far
      // end has eleven of them.
      const replies = await turns(page);
      const { waits, firsts } = await page.evaluate(() => ({ waits: window.benchWaits, firsts: window.benchSteps }));
      rows.push([
        steps === 'on'
          ? 'Enter to reply, steps on, each number typed as the last steps play'
          : 'Enter to reply, steps off',
        ...spread(replies),
      ]);
      const typedDuring = steps === 'on' ? ", each typed as the last search's steps play" : '';
      console.log(
        `steps ${steps}: Enter to the reply and next prompt on screen${typedDuring}: median ${median(replies).toFixed(1)} ms over ${Turns} turns (${Math.min(...replies).toFixed(1)} to ${Math.max(...replies).toFixed(1)})`,
      );
      if (steps === 'on') {
        // Each search's first step against the frame that shows its reply (the next wait
        // counted, which is counted in that frame): a step in the page before it is drawn
        // in it.
        const leads = firsts
          .map(first => (waits.find(wait => wait >= first) ?? Infinity) - first)
          .filter(Number.isFinite);
        console.log(
          `steps on: the first step in the page by the frame that shows the reply in ${leads.length} of ${Turns} searches, ` +
            `ahead of it by a median of ${median(leads).toFixed(1)} ms (${Math.min(...leads).toFixed(1)} to ${Math.max(...leads).toFixed(1)})`,
        );
        rows.push(['the first step in the page, ahead of the frame that shows the reply', ...spread(leads)]);
      }
      await context.close();
    }
    // The cost line as a student meets it: after one search, its line shown, the rest of the
    // searches are pasted, each the number last in the table (10 and 3 in turn, which
    // transposition keeps exchanging at the far end); from the program's last reply on
    // screen to the line's figures for them all. And opened from a link, which starts the
    // computation cold, with its compiling.
    for (const count of CostSearches) {
      const numbers = Array.from({ length: count }, (_, at) => (at % 2 ? 3 : 10));
      for (const how of ['typed', 'from a link']) {
        const times = [];
        for (let load = 0; load < CostLoads; load++) {
          const context = await browser.createBrowserContext();
          const page = await context.newPage();
          await page.setViewport(Views.terminal.viewport);
          await page.evaluateOnNewDocument(recordWaits);
          await page.evaluateOnNewDocument(() => {
            window.benchCost = [];
            addEventListener('DOMContentLoaded', () =>
              new MutationObserver(() => window.benchCost.push(performance.now())).observe(
                /** @type {HTMLElement} */ (document.getElementById('cost')),
                { attributes: true, attributeFilter: ['data-searches'] },
              ),
            );
          });
          const shownFor = (/** @type {number} */ searches, timeout = 10_000) =>
            page
              .waitForFunction(
                wanted => {
                  const cost = /** @type {HTMLElement} */ (document.getElementById('cost'));
                  return (cost.dataset.searches === wanted && window.benchCost.at(-1)) || 0;
                },
                { timeout },
                String(searches),
              )
              .then(handle => handle.jsonValue());
          if (how === 'typed') {
            await page.goto(url);
            await waitForRead(page, 1);
            await page.focus('.xterm-helper-textarea');
            await page.keyboard.type(`${numbers[0]}\n`);
            await shownFor(1);
            await paste(page, `${numbers.slice(1).join('\n')}\n`);
          } else {
            await page.goto(`${url}#searches=${numbers.join('.')}`);
          }
          await page.waitForFunction(() => document.body.dataset.state === 'waiting', { timeout: 30_000 });
          const shown = await shownFor(count);
          times.push(Number(shown) - ((await page.evaluate(() => window.benchWaits.at(-1))) ?? NaN));
          await context.close();
        }
        rows.push([
          `cost line on screen after the last reply, ${count.toLocaleString('en')} searches ${how}`,
          ...spread(times),
        ]);
        console.log(
          `cost line, ${how}: on screen after the last reply for ${count.toLocaleString('en')} searches: median ${median(times).toFixed(1)} ms over ${times.length} pages (${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)})`,
        );
      }
    }
    report(
      'web-steps',
      `Each step shown, and the cost so far, in ${await browser.version()}`,
      { header: ['what', 'median (ms)', 'least', 'most'], numeric: [false, true, true, true], rows },
      `Served from 127.0.0.1, at the terminal. Enter to reply: ${Turns} turns each; the first step: its time in the page before the frame that shows the reply (which it must not be later than); the cost line: ${CostLoads} pages each, the searches pasted after one typed, or opened from a link, which compiles the computation cold.`,
    );
  } finally {
    await browser.close();
  }
}
// The page's one reader of the program's dialogue, alone, in Node: the program's output for
// a long paste, read into pieces and turns as the page reads it, all at once (as a paste's
// replies arrive together) and a turn at a time (as replies typed one by one arrive).
const ReaderTurns = 100_000;
const ReaderRepeats = 7;
async function readerTimes() {
  const { DialogueReader } = await import(pathToFileURL(path.join(site, 'dialogue-reader.js')).href);
  const { Prompt } = await import(pathToFileURL(path.join(site, 'contract.js')).href);
  const lines = pastedNumbers(ReaderTurns);
  const input = lines.map(line => `${line}\n`).join('');
  const run = spawnSync(process.execPath, [path.join(root, 'transposition-search.mjs')], { input, maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`the Node entry failed: ${run.stderr}`);
  const output = run.stdout.toString();
  const byTurn = output.split(Prompt).map((piece, index, all) => (index < all.length - 1 ? piece + Prompt : piece));
  const rows = [];
  for (const [how, chunks] of /** @type {[string, string[]][]} */ ([
    ['all at once', [output]],
    ['a turn at a time', byTurn],
  ])) {
    /** @type {number[]} */
    const times = [];
    let turns = 0;
    for (let repeat = 0; repeat < ReaderRepeats; repeat++) {
      turns = 0;
      const reader = new DialogueReader({ piece: () => {}, turn: () => (turns += 1) });
      const start = performance.now();
      reader.entered(input);
      for (const chunk of chunks) reader.read(chunk);
      reader.end();
      times.push(performance.now() - start);
    }
    const perTurn = (/** @type {number} */ ms) => ((ms * 1000) / turns).toFixed(2);
    rows.push([
      how,
      turns.toLocaleString('en'),
      median(times).toFixed(1),
      perTurn(median(times)),
      perTurn(Math.min(...times)),
      perTurn(Math.max(...times)),
    ]);
    console.log(
      `reader, ${how}: ${turns.toLocaleString('en')} turns in ${median(times).toFixed(1)} ms, ${perTurn(median(times))} µs a turn (median of ${ReaderRepeats})`,
    );
  }
  report(
    'web-reader',
    "The page's reader of the dialogue, in Node",
    {
      header: ['read', 'turns', 'median (ms)', 'µs a turn', 'least', 'most'],
      numeric: [false, true, true, true, true, true],
      rows,
    },
    `The program's output for ${ReaderTurns.toLocaleString('en')} pasted numbers (1 to 12 drawn by a fixed generator, then 0), from the Node entry, read into pieces and turns by the page's reader with the numbers typed given to it first; the median of ${ReaderRepeats} readings.`,
  );
}

// Long pastes, as a student pastes a column of a spreadsheet (CR LF line ends) or a page
// of text: the time from the paste to the program's last reply on screen, and the longest
// the page went without answering meanwhile (Chromium's long tasks, and the longest gap
// between two frames), against the Node entry given the same lines through a pipe.
const PasteSizes = [100_000];
const PasteTextBytes = 1024 * 1024;

// Numbers from 1 to 12 (12 finds nothing), drawn by a fixed generator, and 0 and an empty
// line at the end, which end the program.
/** @param {number} count */
function pastedNumbers(count) {
  let state = 20261216;
  /** @type {number[]} */
  const numbers = [];
  for (let index = 0; index < count; index++) {
    state = (state * 1103515245 + 12345) % 2147483648;
    numbers.push(1 + (state % 12));
  }
  return [...numbers, 0, ''];
}

// Words and numbers in lines of a few each, about `bytes` long; no token is a 0.
/** @param {number} bytes */
function pastedText(bytes) {
  const words = [
    'the',
    'table',
    'moves',
    'seven',
    'forward',
    'search',
    'found',
    'number',
    'list',
    '3',
    '11',
    '5',
    'x9',
  ];
  /** @type {string[]} */
  const lines = [];
  let state = 7;
  let length = 0;
  while (length < bytes) {
    const line = [];
    for (let word = 0; word < 8; word++) {
      state = (state * 1103515245 + 12345) % 2147483648;
      line.push(words[state % words.length]);
    }
    const joined = line.join(' ');
    lines.push(joined);
    length += joined.length + 2;
  }
  return [...lines, '0', ''];
}

/** @param {(string | number)[]} lines */
function nodeRun(lines) {
  const start = performance.now();
  const run = spawnSync(process.execPath, [path.join(root, 'transposition-search.mjs')], {
    input: lines.map(line => `${line}\n`).join(''),
    maxBuffer: 1 << 30,
  });
  if (run.status !== 0) throw new Error(`the Node entry failed: ${run.stderr}`);
  return performance.now() - start;
}

// Watches, in the page, for long tasks and the gaps between frames, and for the program's end.
function watchPage() {
  window.pasteLongTasks = [];
  new PerformanceObserver(list =>
    window.pasteLongTasks.push(...list.getEntries().map(entry => entry.duration)),
  ).observe({ type: 'longtask' });
  window.pasteFrameGap = 0;
  /** @type {number | null} */
  let last = null;
  const frame = (/** @type {number} */ now) => {
    if (last !== null) window.pasteFrameGap = Math.max(window.pasteFrameGap, now - last);
    last = now;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  new MutationObserver(() => {
    if (document.body.dataset.state === 'ended') window.pasteEnded ??= performance.now();
  }).observe(document.body, {
    attributes: true,
    attributeFilter: ['data-state'],
  });
}

/**
 * @param {Browser} browser
 * @param {string} url
 * @param {View} view
 * @param {(string | number)[]} lines
 */
async function timedPaste(browser, url, view, lines) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(Views[view].viewport);
  await page.goto(url);
  await waitForRead(page, 1);
  if ((await page.$eval('body', body => body.dataset.view)) !== view) throw new Error(`not the ${view} view`);
  await page.evaluate(watchPage);
  await new Promise(resolve => setTimeout(resolve, 200)); // a few frames before the paste
  const text = lines.map(line => `${line}\r\n`).join('');
  // Handed to the page ahead of the paste, in a task of its own: carrying megabytes into the
  // page is the harness's work, not the page's, and would count as a long task of the paste.
  await page.evaluate(pasted => (window.pasteText = pasted), text);
  await new Promise(resolve => setTimeout(resolve, 200));
  const start = await page.evaluate(into => {
    const pasted = window.pasteText;
    window.pasteLongTasks.length = 0;
    window.pasteFrameGap = 0;
    const start = performance.now();
    const field = /** @type {HTMLElement} */ (
      document.querySelector(into === 'text' ? '#line' : '.xterm-helper-textarea')
    );
    field.focus();
    const event = new ClipboardEvent('paste', {
      clipboardData: new DataTransfer(),
      bubbles: true,
      cancelable: true,
    });
    event.clipboardData?.setData('text/plain', pasted);
    // A page that leaves a paste into its text field to the browser gets the browser's own
    // insertion, which a made-up event does not do; the terminal takes any paste event.
    if (field.dispatchEvent(event) && into === 'text') document.execCommand('insertText', false, pasted);
    return start;
  }, view);
  // Polled from here: a page that takes minutes outlasts any one call into it.
  while (!(await page.evaluate(() => window.pasteEnded !== undefined)))
    await new Promise(resolve => setTimeout(resolve, 500));
  const { ended, tasks, gap } = await page.evaluate(() => ({
    ended: window.pasteEnded,
    tasks: window.pasteLongTasks,
    gap: window.pasteFrameGap,
  }));
  await context.close();
  return {
    total: (ended ?? start) - start,
    longest: Math.max(0, ...tasks),
    longTasks: tasks.length,
    gap,
  };
}

/** @param {string} url */
async function pasteTimes(url) {
  const sizesWanted = process.argv.indexOf('--paste-sizes');
  const sizes = sizesWanted > 0 ? process.argv[sizesWanted + 1].split(',').map(Number) : PasteSizes;
  const bytesWanted = process.argv.indexOf('--paste-text-bytes');
  const textBytes = bytesWanted > 0 ? Number(process.argv[bytesWanted + 1]) : PasteTextBytes;
  const cases = [
    ...sizes.flatMap(size =>
      /** @type {View[]} */ (['terminal', 'text']).map(view => ({
        name: `${size.toLocaleString('en')} numbers, ${view} view`,
        view,
        lines: pastedNumbers(size),
      })),
    ),
    {
      name: `${(textBytes / 1024).toLocaleString('en')} KiB of text, terminal view`,
      view: /** @type {View} */ ('terminal'),
      lines: pastedText(textBytes),
    },
  ];
  const browser = await launch('chromium');
  console.log(
    'Long pastes in Chromium: paste to the last reply on screen, the longest task and frame gap meanwhile, against the Node entry through a pipe:',
  );
  const rows = [];
  try {
    for (const { name, view, lines } of cases) {
      const node = nodeRun(lines);
      const { total, longest, longTasks, gap } = await timedPaste(browser, url, view, lines);
      rows.push([
        name,
        inSeconds(total),
        inSeconds(node),
        (total / node).toFixed(1),
        longest.toFixed(0),
        String(longTasks),
        gap.toFixed(0),
      ]);
      console.log(
        `  ${name}: ${(total / 1000).toFixed(2)} s (${(total / node).toFixed(1)}x Node's ${(node / 1000).toFixed(2)} s); ` +
          `longest task ${longest.toFixed(0)} ms, ${longTasks} over 50 ms; longest gap between frames ${gap.toFixed(0)} ms`,
      );
    }
    report(
      'web-paste',
      `Long pastes in ${await browser.version()}`,
      {
        header: [
          'pasted',
          'to the last reply (s)',
          "Node's time (s)",
          'ratio',
          'longest task (ms)',
          'tasks over 50 ms',
          'longest gap between frames (ms)',
        ],
        numeric: [false, true, true, true, true, true, true],
        rows,
      },
      'A made-up paste event; the time from the paste to the last reply on screen, against the Node entry given the same lines through a pipe. The pasted text is handed to the page ahead of the paste. The target: within 1.5 times Node, no task over 100 ms.',
    );
  } finally {
    await browser.close();
  }
}

/** @param {string} url */
async function explorerTimes(url) {
  console.log(
    "Explorer's default run (10,000 runs of 1,000 searches), to the chart, medians, each against native on as many threads:",
  );
  const rows = [];
  for (const engine of Engines) {
    for (const workers of /** @type {const} */ (['all', 'one'])) {
      const { native, memory, line, row } = await explorerRuns(engine, url, workers);
      rows.push(row);
      console.log(
        `  ${line}; native ${(native / 1000).toFixed(2)} s; a worker's memory at its peak ${(memory / 1048576).toFixed(1)} MiB`,
      );
    }
  }
  const against = (/** @type {string} */ when) => [`${when} (s)`, 'least–most', 'x native'];
  report(
    'web-explorer',
    "The explorer's default run in the page, to the chart, against native on as many threads",
    {
      header: [
        'engine',
        'workers',
        ...against('first run, clicked at once'),
        ...against('a second after the panel shows'),
        ...against('three seconds after'),
        ...against('later runs'),
        ...against("a link's run, from navigation"),
        'native (s)',
        'least–most',
        "a worker's memory at its peak (MiB)",
      ],
      // A link's run may be unmeasured, its cells a dash.
      numeric: [false, true, ...new Array(4).fill([true, false, true]).flat(), false, false, false, true, false, true],
      rows,
    },
    `10,000 runs of 1,000 searches, on the workers the page uses (as many as the browser reports cores, up to 8) and on one (the page told the device has one core). A fresh browser for each first run, clicked at its first prompt, or scrolled to the panel and clicked later, and for each link; medians of ${FreshPages}; later runs are medians of ${LaterRuns} on one page. Each run in the page is followed by a native run on as many threads as the page had workers, and the ratio is against their median. WebKit's driver cannot tell the page of one core before its scripts run, so its link runs are measured on all the workers alone.`,
  );
}

// What the page transfers, file by file: before its first prompt, and in the seconds after
// with the explorer's panel out of sight and nothing typed.
/**
 * @param {string} url
 * @param {Browser} [browser]
 */
async function bytesTransferred(url, browser) {
  const own = !browser;
  browser ??= await launch('chromium');
  try {
    const files = await transfers(browser, url);
    const inKiB = (/** @type {number} */ bytes) => (bytes / 1024).toFixed(1);
    /** @typedef {{ raw: number, gzip: number, gzip9: number }} Sizes */
    const sum = (/** @type {Sizes[]} */ some) =>
      some.reduce((all, one) => ({ raw: all.raw + one.raw, gzip: all.gzip + one.gzip, gzip9: all.gzip9 + one.gzip9 }), {
        raw: 0,
        gzip: 0,
        gzip9: 0,
      });
    const cells = (/** @type {Sizes} */ { raw, gzip, gzip9 }) => [inKiB(raw), inKiB(gzip), inKiB(gzip9)];
    console.log('Bytes the page transfers (KiB; gzip -6, as a static host compresses them, and gzip -9):');
    for (const { file, before, ...sizes } of files)
      console.log(`  ${file.padEnd(32)} ${before ? 'before' : 'after '} ${cells(sizes).join(' ')}`);
    const [plain] = asyncifyCost();
    const oneFile = fs.readFileSync(path.join(root, 'transposition-search.html'));
    const oneFileSizes = { raw: oneFile.length, gzip: gzipped(oneFile), gzip9: gzipped(oneFile, 9) };
    const before = files.filter(file => file.before);
    const after = files.filter(file => !file.before);
    console.log(`  before the first prompt ${cells(sum(before)).join(' ')}; after ${cells(sum(after)).join(' ')}`);
    console.log(`  the page in one file ${cells(oneFileSizes).join(' ')}`);
    report(
      'web-bytes',
      'What the page transfers before its first prompt, and just after',
      {
        header: ['file', 'when', 'KiB', 'KiB gzip -6', 'KiB gzip -9'],
        numeric: [false, false, true, true, true],
        rows: [
          ...files.map(({ file, before: sooner, ...sizes }) => [
            `\`${file}\``,
            sooner ? 'before the first prompt' : 'after it',
            ...cells(sizes),
          ]),
          ['all before the first prompt', '', ...cells(sum(before))],
          ['all after it', '', ...cells(sum(after))],
          ["the program's `.wasm` without Asyncify (not served)", '', ...cells(plain)],
          ['the page in one file (not served)', '', ...cells(oneFileSizes)],
        ],
      },
      `Served from 127.0.0.1 to Chromium, the explorer's panel out of sight and nothing typed: what the page asked for before the frame that drew its first prompt, and in the ${AfterPrompt / 1000} s after it (its own resource timing). Compressed with gzip -6, as a static host compresses them, and with gzip -9. After the first prompt the page fetches and compiles the explorer's computation, which the cost line under the table runs after the first search (and the panel, when it comes into view), so that the first search waits for no fetch.`,
    );
  } finally {
    if (own) await browser.close();
  }
}

// WebKit's MiniBrowser needs a display: without one, the benchmark runs itself again on a
// virtual one.
if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
  const again = spawnSync(
    'xvfb-run',
    ['-a', '-s', '-screen 0 1920x1200x24', process.execPath, ...process.argv.slice(1)],
    { stdio: 'inherit' },
  );
  process.exit(again.status ?? 1);
}

// Predict: from Check to the reply on screen, and an exercise of 2,000 searches from a link,
// each answered as soon as it is asked, watched for long tasks (Chromium reports them).
/** @param {string} url */
async function predictTimes(url) {
  const browser = await launch('chromium');
  try {
    const page = await browser.newPage();
    await page.setViewport(Views.terminal.viewport);
    await page.evaluateOnNewDocument(() => {
      localStorage.setItem('transposition-search.predict', 'on');
      window.benchChecks = [];
      window.benchShown = [];
      addEventListener('DOMContentLoaded', () => {
        document
          .getElementById('predict')
          ?.addEventListener('submit', () => window.benchChecks.push(performance.now()), {
            capture: true,
          });
        // The page marks a reply shown from within the frame that draws it.
        new MutationObserver(() => window.benchShown.push(performance.now())).observe(document.body, {
          attributes: true,
          attributeFilter: ['data-shown'],
        });
      });
    });
    await page.goto(url);
    await waitForRead(page, 1);
    await page.click('#terminal');
    for (let turn = 0; turn < Turns; turn += 1) {
      await page.keyboard.type(turn % 2 ? '3' : '7');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.getElementById('predict')?.hidden === false);
      await page.click('#predict-place input[value="absent"]');
      await page.click('#predict-check');
      await page.waitForFunction(n => window.benchShown.length >= n, {}, turn + 1);
      await page.click('#terminal');
    }
    const { checks, shown } = await page.evaluate(() => ({ checks: window.benchChecks, shown: window.benchShown }));
    const delays = checks.map(check => (shown.find(at => at >= check) ?? Infinity) - check).filter(Number.isFinite);
    await page.close();

    const exercise = await browser.newPage();
    await exercise.setViewport(Views.terminal.viewport);
    await exercise.evaluateOnNewDocument(() => {
      window.pasteLongTasks = [];
      new PerformanceObserver(list => {
        for (const entry of list.getEntries()) window.pasteLongTasks.push(entry.duration);
      }).observe({ type: 'longtask' });
      // Each question answered as soon as it is asked, in a task of its own.
      addEventListener('DOMContentLoaded', () => {
        const form = /** @type {HTMLFormElement} */ (document.getElementById('predict'));
        new MutationObserver(() => {
          if (form.hidden) return;
          setTimeout(() => {
            /** @type {HTMLInputElement | null} */ (form.querySelector('input[value="absent"]'))?.click();
            form.requestSubmit();
          });
        }).observe(form, { attributes: true, attributeFilter: ['hidden'] });
      });
    });
    const began = Date.now();
    await exercise.goto(`${url}#exercise=random.2000.seed.1`);
    await exercise.waitForFunction(() => document.getElementById('exercise-summary')?.hidden === false, {
      timeout: 600_000,
    });
    const seconds = (Date.now() - began) / 1000;
    const long = await exercise.evaluate(() => window.pasteLongTasks);
    await exercise.close();
    const longest = Math.max(0, ...long);
    console.log(
      `Predict: Check to the reply's frame, median ${median(delays).toFixed(1)} ms over ${delays.length} searches ` +
        `(${Math.min(...delays).toFixed(1)} to ${Math.max(...delays).toFixed(1)}); an exercise of 2,000 searches from a link, ` +
        `each answered at once: ${seconds.toFixed(1)} s, longest task ${longest.toFixed(0)} ms, ${long.filter(task => task > 100).length} over 100 ms`,
    );
    report(
      'web-predict',
      'Predict: from Check to the reply, and an exercise of 2,000 searches',
      {
        header: ['measure', 'ms'],
        numeric: [false, true],
        rows: [
          ['Check to the frame that draws the reply: median', median(delays).toFixed(1)],
          ['… the least', Math.min(...delays).toFixed(1)],
          ['… the most', Math.max(...delays).toFixed(1)],
          ['an exercise of 2,000 searches: its longest task', longest.toFixed(0)],
        ],
      },
      `Chromium, a laptop's window, the terminal view. The first row: ${delays.length} searches, each asked about and answered "not in the table", from the Check button's submit to the frame in which the page draws the reply (a frame is 16.7 ms at 60 Hz; the page tells the terminal that Check was the student's input, so that it parses the reply at once rather than in a task the browser would run after its next frame, which put the reply in the second frame, 30.8 ms). The second: \`#exercise=random.2000.seed.1\`, each question answered in a task of its own as soon as it is asked, ${seconds.toFixed(1)} s in all, ${long.filter(task => task > 100).length} tasks over 100 ms (the browser's long-task reports).`,
    );
  } finally {
    await browser.close();
  }
}

const siteWanted = process.argv.indexOf('--site');
const { server, url } = await serve(siteWanted > 0 ? path.resolve(process.argv[siteWanted + 1]) : site);
for (const [flag, section] of /** @type {[string, (url: string) => Promise<void>][]} */ ([
  ['--explorer-only', explorerTimes],
  ['--optimum-only', optimumTimes],
  ['--paste-only', pasteTimes],
  ['--typing-only', typingTimes],
  ['--bytes-only', bytesTransferred],
  ['--steps-only', stepsTimes],
  ['--memory-only', memoryTimes],
  ['--reader-only', readerTimes],
  ['--predict-only', predictTimes],
])) {
  if (!process.argv.includes(flag)) continue;
  try {
    await section(url);
  } finally {
    server.close();
  }
  process.exit(0);
}
const browser = await launch('chromium');
try {
  await bytesTransferred(url, browser);
  await typingTimes(url, browser);
  const oneFile = path.join(root, 'transposition-search.html');
  const oneFileBytes = fs.readFileSync(oneFile);
  const fromDisk = await firstPrompts(browser, pathToFileURL(oneFile).href);
  console.log(
    `The page in one file: ${kilobytes(oneFileBytes.length)} (gzip ${kilobytes(gzipped(oneFileBytes))}); ` +
      `first prompt on screen opened from disk, warm browser: median ${median(fromDisk.times).toFixed(1)} ms over ${Loads} loads ` +
      `(${Math.min(...fromDisk.times).toFixed(1)} to ${Math.max(...fromDisk.times).toFixed(1)})`,
  );
  await fromDisk.context.close();
  const textViewFiles = ['text-view.js', 'announcer.js', 'preferences.js'].map(file =>
    fs.readFileSync(path.join(site, file)),
  );
  const textViewSum = (/** @type {(bytes: Buffer) => number} */ measure) =>
    textViewFiles.reduce((total, bytes) => total + measure(bytes), 0);
  console.log(
    `The text view's scripts, with the log both views speak from and the remembered choices: ${kilobytes(textViewSum(bytes => bytes.length))} (gzip ${kilobytes(textViewSum(gzipped))})`,
  );
  // The panel is explorer.js and its parts, explorer-*.js.
  const panelFiles = fs.readdirSync(site).filter(file => /^explorer(?:-[a-z-]+)?\.js$/.test(file));
  const explorerFiles = ['transposition-explore.wasm', ...panelFiles, 'explore-run.js', 'explore-worker.js'].map(file =>
    fs.readFileSync(path.join(site, file)),
  );
  const sum = (/** @type {(bytes: Buffer) => number} */ measure) =>
    explorerFiles.reduce((total, bytes) => total + measure(bytes), 0);
  console.log(
    `The explorer adds ${kilobytes(sum(bytes => bytes.length))} (gzip ${kilobytes(sum(gzipped))}): its .wasm, the panel and the worker`,
  );
  await explorerTimes(url);
  await optimumTimes(url);
  await pasteTimes(url);
  await memoryTimes(url);
  await stepsTimes(url);
  await readerTimes();
  await predictTimes(url);
  const wanted = process.argv.indexOf('--screenshot');
  if (wanted > 0)
    await deviceScreenshot(browser, url, process.argv[wanted + 1], {
      width: 1280,
      height: 640,
    });
  const explorerWanted = process.argv.indexOf('--explorer-screenshot');
  if (explorerWanted > 0) await explorerScreenshot(browser, url, process.argv[explorerWanted + 1]);
  const phoneWanted = process.argv.indexOf('--phone-screenshot');
  if (phoneWanted > 0) await deviceScreenshot(browser, url, process.argv[phoneWanted + 1], Views.text.viewport);
  const projectorWanted = process.argv.indexOf('--projector-screenshot');
  if (projectorWanted > 0) {
    await deviceScreenshot(browser, url, process.argv[projectorWanted + 1], Viewports.projector, 'large');
  }
} finally {
  await browser.close();
  server.close();
}
