// The page printed to PDF in Chromium, as a teacher prints a handout: the table and the whole
// dialogue so far, and where the explorer ran, its chart, figures and searches one by one
// across the page, black on white, with none of the controls; a long table breaks between
// its rows. The PDF is read back with poppler's pdfinfo and pdftotext. Served from TS_SITE,
// or the one file TS_PAGE from disk; the PDFs are left in TS_PRINTS where it is set.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { answerEachAsAsked, forTheseTests, open, waitForRead } from './page.mjs';
import { finished } from './panel.mjs';
import { costMeaning } from '../site/cost-line.js';
import { scratchFolder } from './scratch.mjs';

/** @typedef {import('./page.mjs').Page} Page */

const TestTimeout = { timeout: 90_000 };
const folder = process.env.TS_PRINTS ?? scratchFolder('ts-print-');

// What is only for working the page, none of which belongs on paper.
const Controls = [
  "Skip to the program's input",
  'What the cost is',
  'Show as plain text',
  'Large type',
  'End input',
  'Replay my searches',
  'Download the figures, for a spreadsheet (CSV)',
  'Download the chart as a picture (SVG)',
  'Searches per run',
  'How each run chooses the numbers it searches for.',
  'For teachers',
];

const under = forTheseTests('chromium');

const oneLine = (/** @type {string} */ text) => text.replace(/\s+/g, ' ').trim();

// Prints the page to an A4 PDF, once the table's cells have slid into place, as they have
// by the time anyone prints; returns its page count and its text, laid out as printed.
/**
 * @param {Page} page
 * @param {string} name
 */
async function printed(page, name) {
  await page.$eval('#cells', cells => Promise.all(cells.getAnimations({ subtree: true }).map(slide => slide.finished)));
  const file = path.join(folder, `${name}.pdf`);
  await page.pdf({ path: file, format: 'A4', timeout: 60_000 });
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
  const count = /^Pages:\s+(\d+)/m.exec(info);
  if (!count) throw new Error(`${file}: pdfinfo gives no page count`);
  return { pages: Number(count[1]), text, file };
}

// The headings, and the terms of the explanations under the figures, that end a printed
// page, away from what they head.
/**
 * @param {Page} page
 * @param {string} text
 */
async function headingsAlone(page, text) {
  const headings = await page.$$eval('h1, h2, h3, dt', found => found.map(heading => heading.textContent ?? ''));
  const pageEnds = text.split('\f').map(printedPage => printedPage.split('\n').map(oneLine).filter(Boolean).at(-1));
  return pageEnds.filter(end => end !== undefined && headings.some(heading => oneLine(heading) === end));
}

// Types a line of numbers at the terminal and waits for the program to answer them all and
// wait again.
/**
 * @param {Page} page
 * @param {string} line
 */
async function typeLine(page, line) {
  const reads = await page.$eval('body', body => Number(body.dataset.reads));
  await page.focus('.xterm-helper-textarea');
  await page.keyboard.type(`${line}\n`);
  await waitForRead(page, reads + 1);
}

// Under print styles, what is shown: every element's colours, and the widths of the
// explorer's chart and tables against the page's.
const printedLook = (/** @type {Page} */ page) =>
  page.evaluate(() => {
    const shown = [...document.body.querySelectorAll('*')].filter(element => element.getClientRects().length);
    const Blank = ['rgba(0, 0, 0, 0)', 'rgb(255, 255, 255)'];
    const width = (/** @type {string} */ selector) =>
      document.querySelector(selector)?.getBoundingClientRect().width ?? 0;
    return {
      coloured: shown
        .map(element => ({ element, style: getComputedStyle(element) }))
        .filter(({ style }) => style.color !== 'rgb(0, 0, 0)' || !Blank.includes(style.backgroundColor))
        .map(
          ({ element, style }) =>
            `${element.tagName}#${element.id}.${element.className}: ${style.color} on ${style.backgroundColor}`,
        ),
      page: document.body.getBoundingClientRect().width,
      chart: width('#explore-chart'),
      figures: width('#explore-table table'),
      trace: width('#explore-trace table'),
    };
  });

test('the table and the whole dialogue so far, black on white, without the controls', TestTimeout, async () => {
  const { page, errors } = await open(under.browser, under.url);
  await waitForRead(page, 1);
  // More turns than the terminal has rows: the printed dialogue must still start at the top.
  const numbers = Array.from({ length: 12 }, (_, turn) => ((turn * 7) % 12) + 1);
  await typeLine(page, numbers.join(' '));
  const location = await page.$eval('#location', line => line.textContent ?? '');
  await page.waitForSelector('#cost:not([hidden])');
  const { pages, text } = await printed(page, 'dialogue');
  assert.equal(pages, 1, 'a handout of 12 searches is one page');
  const words = oneLine(text);
  assert.ok(words.includes('The Numbers In The Array Are:'), 'the dialogue is not printed from its start');
  assert.ok(words.includes(`${numbers.join(' ')}`), 'the line typed is not printed');
  assert.equal(
    words.split('The Location of The Number In The Array Is:').length - 1,
    numbers.filter(n => n <= 11).length,
  );
  assert.ok(words.includes(oneLine(location)), `the table's line "${location}" is not printed`);
  // On paper, what the cost is stands in full under its figures.
  assert.ok(words.includes(oneLine(costMeaning(11))), 'what the cost is, is not printed');
  for (const control of Controls) assert.ok(!words.includes(control), `"${control}" is printed`);
  await page.emulateMediaType('print');
  assert.deepEqual((await printedLook(page)).coloured, []);
  assert.deepEqual(errors, []);
  await page.close();
});

// Printed while a search plays step by step, the page is one moment: every search made is
// shown whole, the table as the dialogue's last table line has it, and no half-played step.
test('printed mid-steps, the table and the dialogue agree', TestTimeout, async () => {
  const { page, errors } = await open(under.browser, under.url);
  try {
    await waitForRead(page, 1);
    await page.click('#show-steps');
    await page.$eval('#steps-speed', select => {
      /** @type {HTMLSelectElement} */ (select).value = 'slow';
    });
    await typeLine(page, '7 10');
    await page.keyboard.press('F2');
    await page.waitForFunction(() => document.getElementById('table')?.dataset.steps === 'paused');
    const { text, file } = await printed(page, 'mid-steps');
    const words = oneLine(text);
    assert.equal(words.split('The Location of The Number In The Array Is:').length - 1, 2, file);
    const tables = [...words.matchAll(/(?:-\d+-)+/g)].map(([line]) => line);
    assert.equal(tables.at(-1), '-11--7--1--5--8--2--9--4--6--10--3-', file);
    assert.ok(words.includes('10 was found at position 10 and moved forward to position 9.'), file);
    const cells = await page.$$eval('#cells .cell', found =>
      found.map(cell => /** @type {HTMLElement} */ (cell).dataset.value),
    );
    assert.equal(`-${cells.join('--')}-`, tables.at(-1));
    for (const half of ['not it', 'Position 1:']) assert.ok(!words.includes(half), `"${half}" is printed: ${file}`);
    assert.deepEqual(errors, []);
  } finally {
    await page.evaluate(() => localStorage.removeItem('transposition-search.steps'));
    await page.close();
  }
});

// An exercise's summary as a handout, printed as soon as its last answer is in: every
// search on paper in order, every column, without the link to the file; a cell still
// sliding when the page is printed is printed where it stands.
test("an exercise's summary printed at once: every search, and the cells where they stand", TestTimeout, async () => {
  const { page, errors } = await open(under.browser, `${under.url}#exercise=7.11.12.3.10.5`);
  try {
    await waitForRead(page, 1);
    await answerEachAsAsked(page);
    await page.waitForFunction(() => document.getElementById('exercise-rows')?.children.length === 6);
    // The last search's slide caught and held, as if the page were printed within it.
    await page.waitForFunction(() => {
      const slides = /** @type {HTMLElement} */ (document.getElementById('cells')).getAnimations({ subtree: true });
      for (const slide of slides) slide.pause();
      return slides.length > 0;
    });
    const sliding = await page.evaluate(() => {
      dispatchEvent(new Event('beforeprint'));
      const left = /** @type {HTMLElement} */ (document.getElementById('cells')).getAnimations({ subtree: true });
      dispatchEvent(new Event('afterprint'));
      return left.length;
    });
    assert.equal(sliding, 0, 'a cell is printed mid-slide');
    const { text, file } = await printed(page, 'exercise');
    const lines = text.split('\n').map(oneLine);
    const rows = ['1 7', '2 11', '3 12', '4 3', '5 10', '6 5'].map(start =>
      lines.findIndex(line => line.startsWith(`${start} not in the table `)),
    );
    assert.ok(
      rows.every((at, row) => at >= 0 && (row === 0 || at > rows[row - 1])),
      `${file}: rows at ${rows}`,
    );
    assert.ok(lines.includes('Search Number You said It was Verdict'), file);
    assert.ok(!oneLine(text).includes('Download the results'), file);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// A simulation's figures are explained term by term under them: no term ends a page.
test('after a run, no heading or term of the explanations is left at the foot of a page', TestTimeout, async () => {
  const { page, errors } = await open(under.browser, under.url);
  await waitForRead(page, 1);
  for (const line of ['7', '7', '10', '3 3 12']) await typeLine(page, line);
  await page.click('#explorer button[type=submit]');
  assert.equal(await finished(page), 'done');
  const { text, file } = await printed(page, 'run');
  assert.deepEqual(await headingsAlone(page, text), [], `${file}: a page ends with a heading alone`);
  assert.deepEqual(errors, []);
  await page.close();
});

// A replay printed in large type: its notes go together, so that no page holds a sentence
// alone at the end of the handout.
test('in large type, after a replay, no printed page holds a sentence alone', TestTimeout, async () => {
  const { page, errors } = await open(under.browser, under.url);
  await waitForRead(page, 1);
  await page.click('#large-type');
  await typeLine(page, '7 7 10 12 3');
  await page.click('#explore-replay');
  assert.equal(await finished(page), 'done');
  await page.waitForFunction(() => document.querySelector('#explore-trace table'), { timeout: 30_000 });
  const { text, file } = await printed(page, 'large-replay');
  const printedPages = text.split('\f').map(one => one.split('\n').filter(line => line.trim()));
  const short = printedPages.filter(lines => lines.length && lines.length < 4).map(lines => lines.join(' / '));
  assert.deepEqual(short, [], `${file}: a page holds no more than this`);
  assert.deepEqual(errors, []);
  await page.evaluate(() => localStorage.removeItem('transposition-search.type'));
  await page.close();
});

test(
  "the explorer's chart, figures and searches across the page, a long table broken between rows",
  TestTimeout,
  async () => {
    const { page, errors } = await open(under.browser, under.url);
    await waitForRead(page, 1);
    // Enough searches for the trace to run over several pages.
    const numbers = Array.from({ length: 90 }, (_, turn) => [10, 3, 7, 10, 1][turn % 5]);
    await typeLine(page, numbers.join(' '));
    await page.click('#explore-replay');
    assert.equal(await finished(page), 'done');
    await page.waitForFunction(() => document.querySelector('#explore-trace table'), { timeout: 30_000 });
    const rows = await page.$$eval('#explore-trace tbody tr', found =>
      found.map(row => [...row.cells].map(cell => (cell.textContent ?? '').trim())),
    );
    const title = await page.$eval('#explore-table .title', line => line.textContent ?? '');
    const { pages, text, file } = await printed(page, 'explorer');
    assert.ok(pages >= 3 && pages <= 8, `${file}: ${pages} pages`);
    const words = oneLine(text);
    assert.ok(words.includes(oneLine(title)), `the figures' title "${title}" is not printed`);
    assert.ok(words.includes('best possible'), 'the figures are not printed');
    for (const control of Controls) assert.ok(!words.includes(control), `"${control}" is printed`);
    // No page ends with the explorer's heading, away from what it heads.
    assert.deepEqual(await headingsAlone(page, text), [], `${file}: a page ends with a heading alone`);
    // Each of the searches' rows whole on one printed line: none is cut across two pages.
    const lines = text.split('\n').map(oneLine);
    assert.equal(rows.length, numbers.length);
    for (const row of rows) assert.ok(lines.includes(row.join(' ')), `the row "${row.join(' ')}" is not printed whole`);
    await page.emulateMediaType('print');
    const look = await printedLook(page);
    assert.deepEqual(look.coloured, []);
    for (const part of /** @type {const} */ (['chart', 'figures', 'trace'])) {
      assert.ok(look[part] >= 0.95 * look.page, `the ${part} is ${look[part]} px across a page of ${look.page} px`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  },
);
