// The page checked by axe-core against WCAG 2.1 A and AA, in Chromium, in each state a
// student or a teacher meets it in, on a phone and on a laptop or projector. axe's source
// goes in through the browser's debugging protocol, which the page's script policy (its own
// scripts only) does not govern; nothing is added to the page's own files.
// TS_SITE is the built site; TS_TREE, where given, names the files (one for each device) for
// the accessibility tree as a screen reader gets it after two searches, for a person to read.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { forTheseTests, Viewports, waitForEnd, waitForRead } from './page.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const Tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
const TestTimeout = { timeout: 20_000 };
const Devices = { phone: Viewports.phone, laptop: Viewports.laptop };

const under = forTheseTests('chromium');

/** @typedef {import('./page.mjs').Page} Page */
/** @typedef {import('puppeteer-core').SerializedAXNode} Node */
/** @typedef {keyof typeof Devices} Device */

// A fresh profile each time, so the page chooses its view as on a first visit.
/**
 * @param {import('./page.mjs').Viewport} viewport
 * @param {{ holdProgram?: boolean }} [options]
 */
async function openOn(viewport, { holdProgram = false } = {}) {
  const context = await under.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  /** @type {string[]} */
  const errors = [];
  page.on('pageerror', error => errors.push(error instanceof Error ? error.message : String(error)));
  /** @type {import('puppeteer-core').HTTPRequest[]} */
  const held = [];
  if (holdProgram) {
    // The program's .wasm is kept back, so the page stays as it is while it loads.
    await page.setRequestInterception(true);
    page.on('request', request =>
      request.url().endsWith('/transposition-search.wasm') ? held.push(request) : request.continue(),
    );
  }
  const release = () => Promise.all(held.map(request => request.continue()));
  return { page, errors, release, close: () => context.close() };
}

// A line entered where the page takes it: the terminal, or the plain text view's field.
/**
 * @param {Page} page
 * @param {string} line
 */
async function enter(page, line) {
  if ((await page.$eval('body', body => body.dataset.view)) === 'text') {
    await page.focus('#line');
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  } else {
    await page.focus('.xterm-helper-textarea');
    await page.keyboard.type(`${line}\n`);
  }
}

/**
 * @param {Page} page
 * @param {...string} states
 */
const explorerState = (page, ...states) =>
  page.waitForFunction(
    wanted => wanted.includes(/** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.state ?? ''),
    { timeout: 15_000 },
    states,
  );

// Each state: the link it opens and how the page is brought to it from there.
/** @type {{ name: string, link?: string, holdProgram?: boolean, reach: (page: Page) => Promise<unknown>, keepTree?: boolean }[]} */
const States = [
  {
    name: 'loading, the program not yet compiled',
    holdProgram: true,
    reach: page =>
      page.waitForFunction(
        () => document.body.dataset.state === 'loading' && document.querySelector('.xterm-helper-textarea'),
      ),
  },
  {
    name: 'waiting at a prompt after two searches',
    reach: async page => {
      await waitForRead(page, 1);
      await enter(page, '7');
      await waitForRead(page, 2);
      await enter(page, '10');
      await waitForRead(page, 3);
    },
    keepTree: true,
  },
  {
    name: 'ended, after 0 and Enter',
    reach: async page => {
      await waitForRead(page, 1);
      await enter(page, '0');
      await waitForRead(page, 2);
      await enter(page, '');
      assert.equal(await waitForEnd(page), 0);
    },
  },
  {
    name: 'the explorer done, from a link',
    link: '?runs=200&accesses=100',
    reach: page => explorerState(page, 'done'),
  },
  {
    name: "the explorer's replay of typed searches, with their trace",
    reach: async page => {
      await waitForRead(page, 1);
      await enter(page, '7 7 12 3');
      await waitForRead(page, 2); // one line, so one wait
      await page.click('#explore-replay');
      await page.waitForFunction(() => document.querySelector('#explore-trace table'), { timeout: 15_000 });
    },
  },
  {
    name: "an exercise's question, before the program's reply shows",
    link: '#exercise=7.11',
    reach: page => page.waitForFunction(() => document.getElementById('predict')?.hidden === false),
  },
  {
    name: "an exercise's summary, after its one search",
    link: '#exercise=7',
    reach: async page => {
      await page.waitForFunction(() => document.getElementById('predict')?.hidden === false);
      await page.click('#predict-place input[value="2"]');
      await page.click('#predict-exchange input[value="2"]');
      await page.click('#predict-check');
      await page.waitForFunction(() => document.getElementById('exercise-summary')?.hidden === false);
    },
  },
  {
    name: 'the explorer refusing a link',
    link: '?size=1000000000',
    reach: page => explorerState(page, 'refused'),
  },
  {
    name: "the explorer holding a link's long run for Run",
    link: '?runs=10000000&accesses=100000000',
    reach: page => explorerState(page, 'held'),
  },
];

// axe's violations, each with the elements it found them on.
/** @param {Page} page */
async function violations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async tags => {
    const results = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return results.violations.map(({ id, impact, help, nodes }) => ({
      id,
      impact,
      help,
      targets: nodes.map(node => node.target.join(' ')),
    }));
  }, Tags);
}

/** @param {{ id: string, impact?: string | null, help: string, targets: string[] }[]} found */
const described = found =>
  found
    .map(({ id, impact, help, targets }) => `  ${id} (${impact}): ${help}\n    ${targets.join('\n    ')}`)
    .join('\n');

for (const [device, viewport] of Object.entries(Devices)) {
  for (const { name, link = '', holdProgram, reach, keepTree } of States) {
    test(`${device}, ${name}: no WCAG 2.1 A or AA violation`, TestTimeout, async () => {
      const { page, errors, release, close } = await openOn(viewport, { holdProgram });
      await page.goto(under.url + link, { waitUntil: 'domcontentloaded' });
      await reach(page);
      const found = await violations(page);
      await release();
      if (keepTree && process.env.TS_TREE) {
        const tree = await page.accessibility.snapshot({ interestingOnly: true });
        fs.writeFileSync(
          process.env.TS_TREE.replace(/(\.json)?$/, `-${device}$1`),
          `${JSON.stringify(tree, null, 1)}\n`,
        );
      }
      assert.deepEqual(found, [], `axe found on the ${device}, ${name}:\n${described(found)}`);
      assert.deepEqual(errors, []);
      await close();
    });
  }
}

// Each view's dialogue is heard once: reading the page through reads a reply once, not once
// from the view and again from a hidden log. The phone gets the plain text view and the
// laptop the terminal; a student may search in one view and then switch to the other.
/** @type {{ device: Device, view: string, searchedIn?: string }[]} */
const HeardOnce = [
  { device: 'phone', view: 'text' },
  { device: 'laptop', view: 'terminal' },
  { device: 'laptop', view: 'text', searchedIn: 'terminal' },
  { device: 'phone', view: 'terminal', searchedIn: 'text' },
];
for (const { device, view, searchedIn = view } of HeardOnce) {
  const switched = searchedIn === view ? '' : `, switched to from the ${searchedIn} view`;
  test(
    `${device}, the ${view} view${switched}: after two searches each reply is in the accessibility tree once`,
    TestTimeout,
    async () => {
      const { page, errors, close } = await openOn(Viewports[device]);
      await page.goto(under.url);
      await waitForRead(page, 1);
      assert.equal(await page.$eval('body', body => body.dataset.view), searchedIn);
      for (const [turn, line] of ['7', '10'].entries()) {
        await enter(page, line);
        await waitForRead(page, turn + 2);
      }
      if (view !== searchedIn) {
        await page.click('#switch-view');
        await page.waitForFunction(wanted => document.body.dataset.view === wanted, {}, view);
      }
      const everything = await page.accessibility.snapshot({ interestingOnly: false });
      /** @type {(string | undefined)[]} */
      const texts = [];
      const walk = (/** @type {Node} */ node) => {
        if (node.role === 'StaticText') texts.push(node.name);
        node.children?.forEach(walk);
      };
      if (everything) walk(everything);
      const times = (/** @type {string} */ said) => texts.join('\n').split(said).length - 1;
      for (const said of [
        'The Location of The Number In The Array Is: 2',
        'The Location of The Number In The Array Is: 10',
        'The table: 11, 7, 1, 5, 8, 2, 9, 4, 6, 10, 3.',
      ]) {
        assert.equal(times(said), 1, `"${said}" is read ${times(said)} times`);
      }
      assert.deepEqual(errors, []);
      await close();
    },
  );
}

// Reflow: on a phone the page never slides sideways, and the explorer's form is one column.
// The chart keeps a size at which its type can be read, and it and the figures slide in
// boxes of their own that the keyboard can reach, the figures' row labels staying in
// sight; where there is room, nothing slides and nothing says it does.
/** @type {{ device: Device, formColumns: number, slides: boolean }[]} */
const Reflow = [
  { device: 'phone', formColumns: 1, slides: true },
  { device: 'laptop', formColumns: 6, slides: false },
];
for (const { device, formColumns, slides } of Reflow) {
  test(`${device}: the explorer's panel fits the width, its chart and figures legible`, TestTimeout, async () => {
    const { page, errors, close } = await openOn(Viewports[device]);
    await page.goto(`${under.url}?runs=200&accesses=100`);
    await explorerState(page, 'done');
    const boxes = ['#explore-picture .slides', '#explore-table .slides'];
    for (const selector of boxes) {
      // Slid as far as it goes, as the arrow keys would once it has focus.
      await page.$eval(selector, box => (box.scrollLeft = box.scrollWidth));
    }
    const shown = await page.evaluate(selectors => {
      const rect = (/** @type {Element} */ element) => element.getBoundingClientRect();
      const visible = (/** @type {Element} */ element) => element.checkVisibility();
      const found = (/** @type {string} */ selector) => /** @type {HTMLElement} */ (document.querySelector(selector));
      const chart = /** @type {HTMLImageElement} */ (found('#explore-chart'));
      const [chartBox, figuresBox] = selectors.map(found);
      const labels = [...document.querySelectorAll('#explorer label')].filter(visible);
      return {
        pageSlides: (document.scrollingElement ?? document.documentElement).scrollWidth > innerWidth,
        formColumns: new Set(labels.map(label => Math.round(rect(label).left))).size,
        chartScale: rect(chart).width / chart.naturalWidth,
        boxes: [chartBox, figuresBox].map(box => ({
          slides: box.scrollWidth > box.clientWidth,
          reachable: box.tabIndex === 0 && box.getAttribute('role') === 'region' && Boolean(box.ariaLabel),
        })),
        noteShown: visible(found('#explore-picture .slide-note')),
        labelsInSight: [...figuresBox.querySelectorAll('tbody th')].every(
          label => Math.abs(rect(label).left - rect(figuresBox).left) < 1,
        ),
        lastColumnInSight: [...figuresBox.querySelectorAll('tr > :last-child')].every(
          cell => rect(cell).right <= rect(figuresBox).right + 1,
        ),
      };
    }, boxes);
    assert.deepEqual(shown, {
      ...shown,
      pageSlides: false,
      formColumns,
      boxes: [
        { slides, reachable: slides },
        { slides, reachable: slides },
      ],
      noteShown: slides,
      labelsInSight: true,
      lastColumnInSight: true,
    });
    // Its smallest type, drawn at 12 px, is shown at 10 px or more.
    assert.ok(shown.chartScale >= 10 / 12, `the chart at ${shown.chartScale} of its size`);
    assert.deepEqual(errors, []);
    await close();
  });
}

// What a screen reader gets of the figures: a table named by its title, said once, its
// columns headed by the rules and each row by its label, so that no figure is read alone.
test('the figures reach a screen reader as a table, every figure under its headers', TestTimeout, async () => {
  const { page, errors, close } = await openOn(Viewports.phone);
  await page.goto(`${under.url}?runs=200&accesses=100`);
  await explorerState(page, 'done');
  const title = await page.$eval('#explore-table .title', paragraph => paragraph.textContent);
  const everything = await page.accessibility.snapshot({ interestingOnly: false });
  /** @type {Node[]} */
  const nodes = [];
  const walk = (/** @type {Node} */ node) => {
    nodes.push(node);
    node.children?.forEach(walk);
  };
  if (everything) walk(everything);
  const tables = nodes.filter(node => node.role === 'table');
  assert.deepEqual(
    tables.map(table => table.name),
    [title],
  );
  assert.equal(
    nodes.filter(node => node.role === 'StaticText' && node.name === title).length,
    1,
    'the title is read more than once',
  );
  /** @type {Node[]} */
  const rows = [];
  const rowsOf = (/** @type {Node} */ node) => (node.role === 'row' ? rows.push(node) : node.children?.forEach(rowsOf));
  rowsOf(tables[0]);
  const roles = rows.map(row => (row.children ?? []).map(cell => cell.role));
  assert.deepEqual(roles[0], Array(6).fill('columnheader'));
  assert.deepEqual(
    (rows[0].children ?? []).slice(1).map(cell => cell.name),
    ['transposition', 'move-to-front', 'frequency count', 'start order', 'optimal order'],
  );
  for (const row of roles.slice(1)) assert.deepEqual(row, ['rowheader', ...Array(5).fill('cell')]);
  assert.ok(
    rows.flatMap(row => row.children ?? []).every(cell => cell.name),
    'a blank cell',
  );
  assert.deepEqual(errors, []);
  await close();
});
