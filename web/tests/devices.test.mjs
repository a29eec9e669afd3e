// The page on the devices it is for, in Chromium: a phone held upright and sideways, with
// touch and an on-screen keyboard's ways of putting text in a field, and a projector in
// large type and at 200% zoom. Each test opens a fresh profile, so the page chooses as it
// would on a student's first visit. TS_SITE is the built site; TS_CASES the recorded cases.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launch, renderedLines, serve, tableCells, transcript, waitForEnd, waitForRead } from './page.mjs';

const TestTimeout = { timeout: 20_000 };
const Phone = { width: 360, height: 740, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const Sideways = { width: 740, height: 360, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

let site;
let browser;
before(async () => {
  site = await serve(path.resolve(process.env.TS_SITE));
  browser = await launch('chromium');
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

async function openOn(viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(site.url);
  await waitForRead(page, 1);
  return { page, errors, close: () => context.close() };
}

// How the page lies on the screen: whether it scrolls sideways, and where the table is.
const layout = (page) =>
  page.evaluate(() => {
    const table = document.getElementById('table').getBoundingClientRect();
    return {
      // Against the screen's width: a phone's browser widens the page to hold what overflows.
      scrollsSideways: document.scrollingElement.scrollWidth > screen.width,
      tableInView: table.top >= 0 && table.bottom <= innerHeight,
    };
  });

// The transcript wraps only between words: every rendered line but the first starts just
// after a space or a line end of the text, so no number, word or table line is cut.
async function assertWrapsBetweenWords(page) {
  const text = await transcript(page);
  for (const { start, text: line } of await renderedLines(page)) {
    assert.ok(start === 0 || /\s/.test(text[start - 1]), `a line starts inside a word: ${JSON.stringify(line)}`);
  }
}

const recorded = (name) => ({
  lines: fs.readFileSync(path.join(process.env.TS_CASES, `${name}.in`), 'utf8').split('\n').slice(0, -1),
  output: fs.readFileSync(path.join(process.env.TS_CASES, `${name}.out`), 'utf8'),
});

test('a phone, upright: the console example through the text field and the on-screen Enter', TestTimeout, async () => {
  const { page, errors, close } = await openOn(Phone);
  assert.equal(await page.$eval('body', (body) => body.dataset.view), 'text');
  const { lines, output } = recorded('console-example');
  for (const [turn, line] of lines.entries()) {
    await page.tap('#line');
    await page.keyboard.type(line);
    await page.tap('#line-form [type=submit]');
    if (turn + 1 === lines.length) break;
    await waitForRead(page, turn + 2);
    assert.deepEqual(await layout(page), { scrollsSideways: false, tableInView: true }, `after ${line}`);
    await assertWrapsBetweenWords(page);
  }
  assert.equal(await waitForEnd(page), 0);
  const typedIn = output.split(/(?<=To Exit: |Press <Enter> To Exit)/).map((piece, turn) => piece + (turn < lines.length ? `${lines[turn]}\n` : '')).join('');
  assert.equal(await transcript(page), typedIn);
  assert.deepEqual(errors, []);
  await close();
});

test('a phone, upright: text put in the field with no key events is the line sent, and End input ends it', TestTimeout, async () => {
  const { page, errors, close } = await openOn(Phone);
  // As voice input and a tapped suggestion do: the text arrives whole, with no key events.
  await page.tap('#line');
  await page.keyboard.sendCharacter('10');
  await page.tap('#line-form [type=submit]');
  await waitForRead(page, 2);
  assert.deepEqual((await tableCells(page)).map((cell) => cell.value).slice(-2), ['10', '3']);
  assert.match(await transcript(page), /To Exit: 10\nThe Location of The Number In The Array Is: 10\n/);
  await page.tap('#end-input');
  assert.equal(await waitForEnd(page), 0);
  assert.match(await transcript(page), /Press <Enter> To Exit$/);
  assert.equal(await page.$eval('#line', (field) => field.disabled), true);
  assert.deepEqual(errors, []);
  await close();
});

test('dictation on a laptop: text put into the terminal with no key events is typed into the line', TestTimeout, async () => {
  const { page, errors, close } = await openOn({ width: 1280, height: 900 });
  assert.equal(await page.$eval('body', (body) => body.dataset.view), 'terminal');
  await page.click('#terminal');
  await page.keyboard.sendCharacter('10');
  await page.keyboard.press('Enter');
  await waitForRead(page, 2);
  assert.deepEqual((await tableCells(page)).map((cell) => cell.value).slice(-2), ['10', '3']);
  assert.deepEqual(errors, []);
  await close();
});

test('a phone, sideways: the text view, nothing wider than the screen, no word or number cut', TestTimeout, async () => {
  const { page, errors, close } = await openOn(Sideways);
  assert.equal(await page.$eval('body', (body) => body.dataset.view), 'text');
  // Three turns on one line: a prompt, a location line and a table line run on together.
  await page.tap('#line');
  await page.keyboard.type('3 5 10');
  await page.keyboard.press('Enter');
  await waitForRead(page, 2); // the program waits again only once all three are read
  assert.equal((await layout(page)).scrollsSideways, false);
  await assertWrapsBetweenWords(page);
  assert.deepEqual(errors, []);
  await close();
});

// Sizes read off the rendered page: the table's digits and positions, and where the table
// stands against the terminal (beside it or above it, and on the screen).
const projection = (page) =>
  page.evaluate(() => {
    const px = (selector) => parseFloat(getComputedStyle(document.querySelector(selector)).fontSize);
    const table = document.getElementById('cells').getBoundingClientRect();
    const terminal = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    return {
      digits: px('#cells .value'),
      positions: px('#cells .position'),
      besideOrAbove: table.left >= terminal.right || table.bottom <= terminal.top,
      tableInView: table.top >= 0 && table.bottom <= innerHeight,
      view: document.body.dataset.view,
    };
  });

test('a projector: large type makes the table readable from the back, beside or above the terminal', TestTimeout, async () => {
  const { page, errors, close } = await openOn({ width: 1920, height: 1080 });
  await page.click('#large-type');
  await page.waitForFunction(() => document.body.dataset.type === 'large');
  await page.click('#terminal');
  await page.keyboard.type('7\n');
  await waitForRead(page, 2);
  const shown = await projection(page);
  assert.ok(shown.digits >= 64, `digits of ${shown.digits} px`);
  assert.ok(shown.positions >= 24, `positions of ${shown.positions} px`);
  assert.deepEqual([shown.view, shown.besideOrAbove, shown.tableInView], ['terminal', true, true]);
  assert.equal(await page.$eval('#large-type', (button) => button.getAttribute('aria-pressed')), 'true');
  // Remembered: the next visit opens in large type.
  await page.reload();
  await waitForRead(page, 1);
  assert.equal(await page.$eval('body', (body) => body.dataset.type), 'large');
  assert.deepEqual(errors, []);
  await close();
});

test('a projector at 200% zoom: the table stays beside or above the terminal, both in view', TestTimeout, async () => {
  const { page, errors, close } = await openOn({ width: 960, height: 540, deviceScaleFactor: 2 });
  await page.click('#terminal');
  for (const [turn, line] of ['7', '3', '10', '5', '9', '12', '7', '3', '10'].entries()) {
    await page.keyboard.type(`${line}\n`);
    await waitForRead(page, turn + 2);
  }
  const shown = await projection(page);
  assert.deepEqual([shown.view, shown.besideOrAbove, shown.tableInView], ['terminal', true, true]);
  // The prompt, on the terminal's last row in use, is on the screen too.
  const promptRow = await page.$$eval('.xterm-rows > div', (rows) =>
    rows.filter((row) => row.textContent.trim()).at(-1).getBoundingClientRect().bottom);
  assert.ok(promptRow <= 540, `the prompt's row ends at ${promptRow} px`);
  assert.deepEqual(errors, []);
  await close();
});
