// The page on the devices it is for, in Chromium: a phone held upright and sideways, with
// touch and an on-screen keyboard's ways of putting text in a field, and a projector in
// large type and at 200% zoom. Each test opens a fresh profile, so the page chooses as it
// would on a student's first visit. TS_SITE is the built site; TS_CASES the recorded cases.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  cellFaults,
  forTheseTests,
  fromEnvironment,
  outOfSight,
  renderedLines,
  Viewports,
  tableCells,
  transcript,
  waitForEnd,
  waitForRead,
} from './page.mjs';

/** @typedef {import('./page.mjs').Page} Page */

const TestTimeout = { timeout: 20_000 };

const under = forTheseTests('chromium');

/** @param {import('./page.mjs').Viewport} viewport */
async function openOn(viewport) {
  const context = await under.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  /** @type {string[]} */
  const errors = [];
  page.on('console', message => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', error => errors.push(error instanceof Error ? error.message : String(error)));
  await page.goto(under.url);
  await waitForRead(page, 1);
  return { page, errors, close: () => context.close() };
}

// How the page lies on the screen: whether it scrolls sideways, and where the table is.
const layout = (/** @type {Page} */ page) =>
  page.evaluate(() => {
    const table = /** @type {HTMLElement} */ (document.getElementById('table')).getBoundingClientRect();
    return {
      // Against the screen's width: a phone's browser widens the page to hold what overflows.
      scrollsSideways: (document.scrollingElement ?? document.documentElement).scrollWidth > screen.width,
      tableInView: table.top >= 0 && table.bottom <= innerHeight,
    };
  });

// The transcript wraps only between words: every rendered line but the first starts just
// after a space or a line end of the text, so no number, word or table line is cut.
/** @param {Page} page */
async function assertWrapsBetweenWords(page) {
  const text = await transcript(page);
  for (const { start, text: line } of await renderedLines(page)) {
    assert.ok(start === 0 || /\s/.test(text[start - 1]), `a line starts inside a word: ${JSON.stringify(line)}`);
  }
}

const recorded = (/** @type {string} */ name) => ({
  lines: fs
    .readFileSync(path.join(fromEnvironment('TS_CASES'), `${name}.in`), 'utf8')
    .split('\n')
    .slice(0, -1),
  output: fs.readFileSync(path.join(fromEnvironment('TS_CASES'), `${name}.out`), 'utf8'),
});

test('a phone, upright: the console example through the text field and the on-screen Enter', TestTimeout, async () => {
  const { page, errors, close } = await openOn(Viewports.phone);
  assert.equal(await page.$eval('body', body => body.dataset.view), 'text');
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
  const typedIn = output
    .split(/(?<=To Exit: |Press <Enter> To Exit)/)
    .map((piece, turn) => piece + (turn < lines.length ? `${lines[turn]}\n` : ''))
    .join('');
  assert.equal(await transcript(page), typedIn);
  assert.deepEqual(errors, []);
  await close();
});

test(
  'a phone, upright: text put in the field with no key events is the line sent, and End input ends it',
  TestTimeout,
  async () => {
    const { page, errors, close } = await openOn(Viewports.phone);
    // As voice input and a tapped suggestion do: the text arrives whole, with no key events.
    await page.tap('#line');
    await page.keyboard.sendCharacter('10');
    await page.tap('#line-form [type=submit]');
    await waitForRead(page, 2);
    assert.deepEqual((await tableCells(page)).map(cell => cell.value).slice(-2), ['10', '3']);
    assert.match(await transcript(page), /To Exit: 10\nThe Location of The Number In The Array Is: 10\n/);
    await page.tap('#end-input');
    assert.equal(await waitForEnd(page), 0);
    assert.match(await transcript(page), /Press <Enter> To Exit$/);
    assert.equal(await page.$eval('#line', field => /** @type {HTMLTextAreaElement} */ (field).disabled), true);
    assert.deepEqual(errors, []);
    await close();
  },
);

test(
  'dictation on a laptop: text put into the terminal with no key events is typed into the line',
  TestTimeout,
  async () => {
    const { page, errors, close } = await openOn(Viewports.laptop);
    assert.equal(await page.$eval('body', body => body.dataset.view), 'terminal');
    await page.click('#terminal');
    await page.keyboard.sendCharacter('10');
    await page.keyboard.press('Enter');
    await waitForRead(page, 2);
    assert.deepEqual((await tableCells(page)).map(cell => cell.value).slice(-2), ['10', '3']);
    assert.deepEqual(errors, []);
    await close();
  },
);

test(
  'a phone, sideways: the text view, nothing wider than the screen, no word or number cut',
  TestTimeout,
  async () => {
    const { page, errors, close } = await openOn(Viewports.sideways);
    assert.equal(await page.$eval('body', body => body.dataset.view), 'text');
    // Three turns on one line: a prompt, a location line and a table line run on together.
    await page.tap('#line');
    await page.keyboard.type('3 5 10');
    await page.keyboard.press('Enter');
    await waitForRead(page, 2); // the program waits again only once all three are read
    assert.equal((await layout(page)).scrollsSideways, false);
    await assertWrapsBetweenWords(page);
    assert.deepEqual(errors, []);
    await close();
  },
);

// Sizes read off the rendered page: the table's digits and positions, and where the table
// stands against the terminal (beside it or above it, and on the screen).
const projection = (/** @type {Page} */ page) =>
  page.evaluate(() => {
    const found = (/** @type {string} */ selector) => /** @type {Element} */ (document.querySelector(selector));
    const px = (/** @type {string} */ selector) => parseFloat(getComputedStyle(found(selector)).fontSize);
    const table = found('#cells').getBoundingClientRect();
    const terminal = found('#terminal .xterm-screen').getBoundingClientRect();
    return {
      digits: px('#cells .value'),
      positions: px('#cells .position'),
      besideOrAbove: table.left >= terminal.right || table.bottom <= terminal.top,
      tableInView: table.top >= 0 && table.bottom <= innerHeight,
      view: document.body.dataset.view,
    };
  });

test(
  'a projector: large type makes the table readable from the back, beside or above the terminal',
  TestTimeout,
  async () => {
    const { page, errors, close } = await openOn(Viewports.projector);
    await page.click('#large-type');
    await page.waitForFunction(() => document.body.dataset.type === 'large');
    await page.click('#terminal');
    await page.keyboard.type('7\n');
    await waitForRead(page, 2);
    const shown = await projection(page);
    assert.ok(shown.digits >= 64, `digits of ${shown.digits} px`);
    assert.ok(shown.positions >= 24, `positions of ${shown.positions} px`);
    assert.deepEqual([shown.view, shown.besideOrAbove, shown.tableInView], ['terminal', true, true]);
    assert.equal(await page.$eval('#large-type', button => button.getAttribute('aria-pressed')), 'true');
    // Remembered: the next visit opens in large type.
    await page.reload();
    await waitForRead(page, 1);
    assert.equal(await page.$eval('body', body => body.dataset.type), 'large');
    assert.deepEqual(errors, []);
    await close();
  },
);

// Several numbers on one line ask one after another: the verdict on the last answer stays
// in sight, above the next question, rather than pushed below the screen by it.
test(
  'a phone, upright, with Predict on: "7 3" on one line, the verdict on 7 in sight above the question on 3',
  TestTimeout,
  async () => {
    const { page, errors, close } = await openOn(Viewports.phone);
    try {
      await page.tap('#predict-toggle');
      await page.tap('#line');
      await page.keyboard.type('7 3');
      await page.tap('#line-form [type=submit]');
      await page.waitForSelector('#predict:not([hidden])');
      await page.tap('#predict-place input[value="2"]');
      await page.tap('#predict-exchange input[value="2"]');
      await page.tap('#predict-check');
      await page.waitForFunction(() => /for 3\./.test(document.getElementById('predict-question')?.textContent ?? ''));
      const [verdict, question] = await page.evaluate(() =>
        ['#predict-verdict', '#predict-question'].map(selector => {
          const { top, bottom } = /** @type {Element} */ (document.querySelector(selector)).getBoundingClientRect();
          return { top, bottom };
        }),
      );
      assert.ok(verdict.top >= 0 && verdict.bottom <= question.top, JSON.stringify({ verdict, question }));
      assert.match(
        await page.$eval('#predict-verdict', line => line.textContent ?? ''),
        /^Right: 7 stood at position 2/,
      );
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  },
);

// The room reads the question and the verdict from where it reads the table.
test(
  'a projector, in large type, with Predict on: the question in view, the verdict as large as the location',
  TestTimeout,
  async () => {
    const { page, errors, close } = await openOn(Viewports.projector);
    try {
      await page.click('#large-type');
      await page.click('#predict-toggle');
      await page.click('#terminal');
      await page.keyboard.type('7\n');
      await page.waitForSelector('#predict:not([hidden])');
      const check = await page.$eval('#predict-check', button => button.getBoundingClientRect().bottom);
      assert.ok(check <= 1080, `Check ends at ${check} px`);
      await page.click('#predict-place input[value="2"]');
      await page.click('#predict-exchange input[value="2"]');
      await page.click('#predict-check');
      await page.waitForFunction(() => document.getElementById('predict-verdict')?.textContent);
      const [verdict, location] = await page.evaluate(() =>
        ['#predict-verdict', '#location'].map(selector =>
          parseFloat(getComputedStyle(/** @type {Element} */ (document.querySelector(selector))).fontSize),
        ),
      );
      assert.ok(verdict >= location, `the verdict in ${verdict} px, the location in ${location} px`);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  },
);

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
  const promptRow = await page.$$eval(
    '.xterm-rows > div',
    rows =>
      rows
        .filter(row => row.textContent?.trim())
        .at(-1)
        ?.getBoundingClientRect().bottom ?? Infinity,
  );
  assert.ok(promptRow <= 540, `the prompt's row ends at ${promptRow} px`);
  assert.deepEqual(errors, []);
  await close();
});

// Large type on every screen it may be asked for on: each number and position inside its
// own cell, no two cells overlapping, and the field of the plain text view still wide
// enough to hold a line of a few numbers.
const LargeType = [
  { name: 'a phone, upright', viewport: Viewports.phone },
  { name: 'a laptop', viewport: Viewports.laptop },
  { name: 'a projector', viewport: Viewports.projector },
];
for (const { name, viewport } of LargeType) {
  test(
    `${name}, in large type: every number stays inside its cell, and the field keeps its width`,
    TestTimeout,
    async () => {
      const { page, errors, close } = await openOn(viewport);
      await page.click('#large-type');
      await page.waitForFunction(() => document.body.dataset.type === 'large');
      assert.deepEqual(await cellFaults(page), []);
      if ((await page.$eval('body', body => body.dataset.view)) === 'text') {
        const field = await page.$eval('#line', line => line.getBoundingClientRect().width);
        assert.ok(field >= 150, `the field is ${field} px wide`);
      }
      assert.deepEqual(errors, []);
      await close();
    },
  );
}

// Browser zoom shrinks the window's width and height in CSS pixels: 200% of a projector's
// 1920 x 1080 is 960 x 540, and of a window half that size, 480 x 270. Large type there
// brings the plain text view; the newest line of output and the field stay in sight, as the
// Large type button that was pressed does, and after another search too.
const Zoomed = [
  { width: 960, height: 540, deviceScaleFactor: 2 },
  { width: 480, height: 270, deviceScaleFactor: 2 },
];
for (const viewport of Zoomed) {
  test(
    `${viewport.width} x ${viewport.height} at 200% zoom: large type keeps the newest output and the input in sight`,
    TestTimeout,
    async () => {
      const { page, errors, close } = await openOn(viewport);
      await page.focus('.xterm-helper-textarea');
      for (const [turn, line] of ['7', '3', '10', '5', '9', '12'].entries()) {
        await page.keyboard.type(`${line}\n`);
        await waitForRead(page, turn + 2);
      }
      // Pressed or not, the button looks it, not only to a screen reader.
      const looks = () =>
        page.$eval('#large-type', button =>
          ['', '::before', '::after']
            .map(part => {
              const style = getComputedStyle(button, part || null);
              return [style.content, style.backgroundColor, style.color, style.borderColor].join(' ');
            })
            .join(' | '),
        );
      const unpressed = await looks();
      await page.click('#large-type');
      await page.waitForFunction(() => document.body.dataset.type === 'large');
      assert.notEqual(await looks(), unpressed, 'the Large type button looks the same pressed');
      const inSight = { input: { above: 0, below: 0 }, newest: { above: 0, below: 0 } };
      await page.waitForFunction(() => new Promise(requestAnimationFrame).then(() => true));
      assert.deepEqual(await outOfSight(page), inSight, 'after large type was chosen');
      assert.equal(await page.$eval('body', body => body.dataset.view), 'text');
      // Clicked while typing, the button hands the focus back to the program's input, in
      // the view now shown: the next number typed goes to the program.
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'line');
      await page.keyboard.type('4\n');
      await waitForRead(page, 8);
      await page.waitForFunction(() => new Promise(requestAnimationFrame).then(() => true));
      assert.deepEqual(await outOfSight(page), inSight, 'after the next search');
      assert.deepEqual(errors, []);
      await close();
    },
  );
}
