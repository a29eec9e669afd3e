// Each search shown step by step in the table view, in a real browser: the cells compared
// in order, the program's own exchange, the steps' controls and key, typing ahead, reduced
// motion, the screen reader's one sentence a search, the table on every screen, links that
// hold searches, and axe-core in each of these states. TS_BROWSER names the engine; TS_SITE
// is the built site, or TS_PAGE the page in one file.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';
import jsQR from 'jsqr';
import { costMeaning, costWords, figuresFromFindings } from '../site/cost-line.js';
import {
  cellFaults,
  enter,
  forTheseTests,
  fromEnvironment,
  open,
  paste,
  screen,
  transcript,
  useView,
  Viewports,
  waitForRead,
} from './page.mjs';
import { scratchFolder } from './scratch.mjs';

/** @typedef {import('./page.mjs').Page} Page */
/** @typedef {import('./page.mjs').Viewport} Viewport */
/** @typedef {'terminal' | 'text'} View */
/**
 * A step as drawn, recorded in the page: the table's state and step, the cells' order, the
 * cell compared (-1 for none), the step's words and the animations running.
 * @typedef {{ state: string, step: string, order: string[], comparing: number, caption: string, moving: number }} Step
 */
/**
 * The page's window with the steps recorded in it, and the numbers whose cells were sliding
 * as each table was drawn.
 * @typedef {typeof window & { stepsSeen: Step[], sliding: string[][] }} Watched
 */
/** @typedef {{ before: string[], after: string[], at: number | null }} Turn */

const engine = process.env.TS_BROWSER ?? 'chromium';
// WebKit, driven command by command from outside, takes about twice as long as the others.
const TestTimeout = { timeout: engine === 'webkit' ? 60_000 : 30_000 };
// axe's own run takes a WebKit driven from outside some 15 s.
const AxeTimeout = { timeout: 60_000 };
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const under = forTheseTests(engine);

// The steps' speed set as the menu sets it, without the menu's own events.
const chooseSpeed = (/** @type {Page} */ page, /** @type {string} */ speed) =>
  page.$eval(
    '#steps-speed',
    (select, wanted) => {
      /** @type {HTMLSelectElement} */ (select).value = wanted;
    },
    speed,
  );

// The page with each step shown or not, at the given speed, in the given view; every step
// drawn is recorded in the page as it is drawn, with the cells' order, the cell compared
// and the animations running at that moment.
/** @param {{ steps?: boolean, speed?: string, view?: View, hash?: string, viewport?: Viewport }} [options] */
async function openWith({ steps = true, speed = 'slow', view = 'terminal', hash = '', viewport } = {}) {
  const opened = await open(under.browser, under.url + hash, viewport);
  const { page } = opened;
  await waitForRead(page, 1);
  await useView(page, view);
  const pressed = await page.$eval('#show-steps', button => button.getAttribute('aria-pressed') === 'true');
  if (pressed !== steps) await page.click('#show-steps');
  await chooseSpeed(page, speed);
  await page.evaluate(() => {
    const table = /** @type {HTMLElement} */ (document.getElementById('table'));
    const watched = /** @type {Watched} */ (window);
    watched.stepsSeen = [];
    new MutationObserver(() => {
      const cells = /** @type {HTMLElement[]} */ ([...document.querySelectorAll('#cells .cell')]);
      watched.stepsSeen.push({
        state: table.dataset.steps ?? '',
        step: table.dataset.step ?? '',
        order: cells.map(cell => cell.dataset.value ?? ''),
        comparing: cells.findIndex(cell => cell.classList.contains('comparing')),
        caption: document.getElementById('step')?.textContent ?? '',
        moving: cells.flatMap(cell => cell.getAnimations()).filter(animation => animation.playState === 'running')
          .length,
      });
    }).observe(table, { attributes: true, attributeFilter: ['data-step', 'data-steps'] });
  });
  if (view === 'terminal') await page.click('#terminal');
  return opened;
}

// The steps recorded since `from`, as plain data (one engine's driver loses objects met twice).
/** @type {(page: Page, from?: number) => Promise<Step[]>} */
const seen = (page, from = 0) =>
  page.evaluate(start => JSON.stringify(/** @type {Watched} */ (window).stepsSeen.slice(start)), from).then(JSON.parse);
const stepsState = (/** @type {Page} */ page) =>
  page.$eval('#table', table => /** @type {HTMLElement} */ (table).dataset.steps);
// The step a paused or playing search is at ('compare 3', 'exchange', ...), or '' between searches.
const stepAt = (/** @type {Page} */ page) =>
  page.$eval('#table', table => /** @type {HTMLElement} */ (table).dataset.step ?? '');
// The numbers in the table's cells, in their order on the page.
const cellValues = (/** @type {Page} */ page) =>
  page.$$eval('#cells .cell', cells => cells.map(cell => /** @type {HTMLElement} */ (cell).dataset.value ?? ''));
// The page's state of a link's searches: 'made', 'typed' or 'refused'.
const linkState = (/** @type {Page} */ page) =>
  page.$eval('#link-status', status => /** @type {HTMLElement} */ (status).dataset.state);
// What the link's QR code says, read by a QR reader from the pixels the page draws it in.
const linkCodeSays = async (/** @type {Page} */ page) => {
  await page.waitForFunction(() => document.getElementById('link-code')?.hidden === false);
  const size = 300;
  const pixels = await page.$eval(
    '#link-code-picture svg',
    async (svg, side) => {
      const source = new Blob([new XMLSerializer().serializeToString(svg)], { type: 'image/svg+xml' });
      const address = URL.createObjectURL(source);
      const image = new Image(side, side);
      image.src = address;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = side;
      canvas.height = side;
      const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
      context.drawImage(image, 0, 0, side, side);
      URL.revokeObjectURL(address);
      let binary = '';
      for (const byte of context.getImageData(0, 0, side, side).data) binary += String.fromCharCode(byte);
      return btoa(binary);
    },
    size,
  );
  return jsQR(new Uint8ClampedArray(Buffer.from(pixels, 'base64')), size, size)?.data;
};
// Resolves once the steps of the last search are over.
const stepsOver = (/** @type {Page} */ page) =>
  page.waitForFunction(() => document.getElementById('table')?.dataset.steps === 'idle', { timeout: 10_000 });

// Resolves once every turn the program has taken is on screen whole, its reply drawn.
const caughtUp = (/** @type {Page} */ page) =>
  page.waitForFunction(() => document.body.dataset.shown === document.body.dataset.turns, { timeout: 10_000 });

// The step key, pressed until the steps are over, where the focus is (the program's input),
// and then the reply drawn.
/** @param {Page} page */
async function stepToTheEnd(page) {
  for (let presses = 0; (await stepsState(page)) !== 'idle'; presses++) {
    assert.ok(presses < 20, 'the steps never end');
    await page.keyboard.press('F2');
  }
  await caughtUp(page);
}

// What the program itself wrote for the last turn, from the view it is shown in: the table
// line before it, the one after, and the position it reported, if any.
/**
 * @param {Page} page
 * @param {View} view
 * @returns {Promise<Turn>}
 */
async function lastTurn(page, view) {
  const text = (view === 'text' ? await transcript(page) : await screen(page)) ?? '';
  const tables = [...text.replace(/\n/g, '').matchAll(/((?:-\d+-)+)(?=Enter|Press)/g)].map(match =>
    match[1].slice(1, -1).split('--'),
  );
  const turn = text.split('To Exit:').at(-2) ?? '';
  const location = turn.match(/In The Array Is: (\d+)/);
  return { before: tables.at(-2) ?? [], after: tables.at(-1) ?? [], at: location ? Number(location[1]) : null };
}

// The steps of a search as this program makes it, for a turn the program reported: every
// cell compared in the order before, then the program's next table with the found number
// where it went; a miss, every cell and then none; a word, no comparison at all.
/**
 * @param {Turn} turn
 * @param {boolean} [number] whether the turn read a number
 * @returns {{ comparing: number, order: string[] }[]}
 */
function expectedSteps({ before: table, after: next, at }, number = true) {
  if (!number) return [{ comparing: -1, order: table }];
  const compared = table.map((_, position) => ({ comparing: position, order: table }));
  if (at === null) return [...compared, { comparing: -1, order: table }];
  return [...compared, at > 0 ? { comparing: at - 1, order: next } : { comparing: 0, order: table }];
}

// The captions of a search's steps, against what the program reported: each cell not the
// number, the match, and how the search ended, the number named throughout.
/**
 * @param {string[]} words
 * @param {Turn} turn
 * @param {string} line
 */
function assertCaptions(words, { before, at }, line) {
  if (!/^[+-]?\d+$/.test(line)) {
    assert.deepEqual(words, [
      `“${line}” is not a number: the program searches for nothing, and the table stays as it was.`,
    ]);
    return;
  }
  const value = String(Number(line));
  assert.equal(words.length, before.length + 1, `after ${line}: ${words.join(' | ')}`);
  for (const [position, caption] of words.slice(0, -1).entries()) {
    const expected =
      position === at
        ? `Position ${position}: ${value}, found.`
        : `Position ${position}: ${before[position]}, not ${value}.`;
    assert.ok(caption.startsWith(expected), `after ${line}, step ${position}: ${caption}`);
  }
  const last = words.at(-1) ?? '';
  if (at === null) assert.match(last, new RegExp(`^${value} is not in the table: all 11 compared`));
  else if (at === 0) assert.match(last, /at the front already.*would have made 1 comparison;/);
  else {
    assert.ok(last.startsWith(`${value} and ${before[at - 1]} exchange places`), last);
    assert.match(last, new RegExp(`would have made ${at + 1} comparisons; this program always compares them all`));
  }
}

for (const view of /** @type {View[]} */ (['terminal', 'text'])) {
  test(
    `${view}: each search compares every cell from the front in turn, then shows the program's exchange`,
    TestTimeout,
    async () => {
      const { page, errors } = await openWith({ view });
      // Found in the middle, at the far end, at the front; out of range, below it, and a word;
      // found again after moving.
      for (const [turn, line] of ['7', '10', '11', '12', '-5', 'word', '7'].entries()) {
        const from = (await seen(page)).length;
        await enter(page, view, line);
        await waitForRead(page, turn + 2);
        await stepToTheEnd(page);
        const program = await lastTurn(page, view);
        const steps = (await seen(page, from)).filter(step => step.state !== 'idle');
        assert.deepEqual(
          steps.map(({ comparing, order }) => ({ comparing, order })),
          expectedSteps(program, line !== 'word'),
          `after ${line}`,
        );
        assertCaptions(
          steps.map(step => step.caption),
          program,
          line,
        );
        // Once over, the table is as the program left it, the found number marked.
        const cells = await page.$$eval('#cells .cell', all =>
          all.map(cell => ({
            value: /** @type {HTMLElement} */ (cell).dataset.value,
            found: cell.classList.contains('found'),
          })),
        );
        assert.deepEqual(
          cells.map(cell => cell.value),
          program.after,
        );
        const value = program.at === null ? null : program.before[program.at];
        assert.deepEqual(
          cells.filter(cell => cell.found).map(cell => cell.value),
          value ? [value] : [],
        );
      }
      // The step key typed nothing into the program: each line reached it as typed.
      const typed = ((view === 'text' ? await transcript(page) : await screen(page)) ?? '').match(/To Exit: (.*)/g);
      assert.ok(typed, 'no line reached the program');
      assert.deepEqual(
        typed.slice(0, 7),
        ['7', '10', '11', '12', '-5', 'word', '7'].map(line => `To Exit: ${line}`),
      );
      assert.deepEqual(errors, []);
      await page.close();
    },
  );
}

// The table a search leaves, by the rule: the number found moves one place forward.
/**
 * @param {string[]} table
 * @param {string} value
 */
function searched(table, value) {
  const at = table.indexOf(value);
  const after = [...table];
  if (at > 0) [after[at - 1], after[at]] = [after[at], after[at - 1]];
  return { at: at < 0 ? null : at, after };
}
const StartTable = ['11', '1', '7', '5', '8', '2', '9', '4', '6', '3', '10'];

// Several numbers on one line are several searches, each played against the table the one
// before it left, with the right numbers exchanged; and the program's reply to each comes
// out only as its steps reach it: the location line with the found cell, the table line
// with the exchange.
for (const view of /** @type {View[]} */ (['terminal', 'text'])) {
  for (const line of ['3 10', '10 3 10 3 10 3 10 3']) {
    test(`${view}: "${line}" on one line plays every search against its own table`, TestTimeout, async () => {
      const { page, errors } = await openWith({ view });
      await enter(page, view, line);
      await waitForRead(page, 2);
      // Paused where it has got to, which a slow machine may have taken past the front.
      await page.click('#steps-play');
      assert.equal(await stepsState(page), 'paused');
      // How the dialogue on screen ends, once its frame has been drawn: with a location line
      // (and where), or with a prompt after the table line before it.
      const shown = async () => {
        await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const text = ((view === 'text' ? await transcript(page) : await screen(page)) ?? '')
          .replace(/\n/g, '')
          .trimEnd();
        const location = text.match(/Array Is:\s?(\d+)$/);
        if (location) return `location ${location[1]}`;
        const table = text.match(/((?:-\d+-)+)Enter a Number From <1...11> To Search For OR <0> To Exit:[-+\d ]*$/);
        return table ? `prompt after ${table[1]}` : `neither: ${text.slice(-120)}`;
      };
      const tableLine = (/** @type {string[]} */ values) => `-${values.join('--')}-`;
      let table = StartTable;
      for (const [index, value] of line.split(' ').entries()) {
        const { at, after } = searched(table, value);
        const first = Number((await stepAt(page)).split(' ')[1]);
        if (index > 0) assert.equal(first, 0, `search ${index + 1} starts at the front`);
        /** @type {string[]} */
        const words = [];
        for (let position = first; position < table.length; position++) {
          const where = `search ${index + 1} (${value}), step ${position}`;
          // The step, the cells and the words at once: a step is many round trips to a browser.
          const now = await page.evaluate(() => ({
            step: document.getElementById('table')?.dataset.step,
            cells: [...document.querySelectorAll('#cells .cell')].map(
              cell => /** @type {HTMLElement} */ (cell).dataset.value,
            ),
            words: document.getElementById('step')?.textContent ?? '',
          }));
          assert.equal(now.step, `${position === at ? 'found' : 'compare'} ${position}`, where);
          assert.deepEqual(now.cells, table, where);
          words.push(now.words);
          // This search's location line is out from its found cell on, not the step before;
          // its table line not yet, at the last comparison.
          if (at !== null && (position === at - 1 || position === at || position === table.length - 1)) {
            assert.equal(await shown(), position >= at ? `location ${at}` : `prompt after ${tableLine(table)}`, where);
          }
          await page.keyboard.press('F2');
        }
        words.push(await page.$eval('#step', step => step.textContent ?? ''));
        if (first === 0) assertCaptions(words, { before: table, after, at }, value);
        assert.deepEqual(await cellValues(page), after);
        // The exchange made, the table line is out, with the next prompt.
        assert.equal(await shown(), `prompt after ${tableLine(after)}`);
        await page.keyboard.press('F2');
        table = after;
      }
      assert.equal(await stepsState(page), 'idle');
      assert.deepEqual(await cellValues(page), table);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

test('Play, Pause and Next step, by button and by key; the choice is remembered', TestTimeout, async () => {
  const { page, errors } = await openWith({ speed: 'slow' });
  await enter(page, 'terminal', '10');
  await waitForRead(page, 2);
  await page.click('#steps-play');
  assert.equal(await stepsState(page), 'paused');
  const step = () => stepAt(page);
  const first = Number((await step()).split(' ')[1]);
  await page.click('#steps-next');
  assert.equal(await step(), `compare ${first + 1}`);
  await page.keyboard.press('F2');
  assert.equal(await step(), `compare ${first + 2}`);
  assert.equal(await stepsState(page), 'paused');
  await chooseSpeed(page, 'fast');
  await page.click('#steps-play');
  assert.equal(await page.$eval('#steps-play', button => button.textContent), 'Pause');
  await stepsOver(page);
  // With nothing playing, Play plays the last search again from its start.
  await page.click('#steps-play');
  assert.equal(await step(), 'compare 0');
  await page.click('#show-steps');
  assert.equal(await stepsState(page), 'idle');
  assert.equal(await page.$eval('#steps-controls', controls => controls.checkVisibility()), false);
  await page.click('#show-steps');
  await page.close();
  // Remembered, as large type is: shown on the next visit.
  const again = await open(under.browser, under.url);
  await waitForRead(again.page, 1);
  assert.equal(await again.page.$eval('#show-steps', button => button.getAttribute('aria-pressed')), 'true');
  assert.equal(await again.page.$eval('#steps-controls', controls => controls.checkVisibility()), true);
  assert.deepEqual([...errors, ...again.errors], []);
  await again.page.close();
});

for (const view of /** @type {View[]} */ (['terminal', 'text'])) {
  test(`${view}: a number typed during the steps finishes them at once, and is answered`, TestTimeout, async () => {
    const { page, errors } = await openWith({ speed: 'slow', view });
    await enter(page, view, '10');
    await waitForRead(page, 2);
    assert.equal(await stepsState(page), 'playing');
    const from = (await seen(page)).length;
    if (view === 'text') await page.type('#line', '3');
    else await page.keyboard.type('3');
    // Finished at the first key, before the line is even entered: the table and the
    // dialogue are as the program left them.
    assert.equal(await stepsState(page), 'idle');
    await caughtUp(page);
    const left = (await lastTurn(page, view)).after;
    assert.deepEqual(left, searched(StartTable, '10').after);
    assert.deepEqual(await cellValues(page), left);
    if (view === 'text') await page.click('#line-form [type=submit]');
    else await page.keyboard.press('Enter');
    await waitForRead(page, 3);
    const steps = await seen(page, from);
    assert.deepEqual(steps[0].state, 'idle');
    // The new search plays from its own start, from the table the last one left.
    assert.deepEqual(
      steps.slice(1, 2).map(({ comparing, order }) => ({ comparing, order })),
      [{ comparing: 0, order: left }],
    );
    await stepToTheEnd(page);
    assert.deepEqual(await lastTurn(page, view), { before: left, after: searched(left, '3').after, at: 10 });
    assert.deepEqual(errors, []);
    await page.close();
  });
}

if (engine === 'chromium') {
  // Reduced motion asked for: the steps change in place, nothing slides; without it, the
  // exchange slides.
  for (const [motion, slides] of /** @type {[string, boolean][]} */ ([
    ['reduce', false],
    ['no-preference', true],
  ])) {
    test(
      `prefers-reduced-motion: ${motion}: the exchange ${slides ? 'slides' : 'does not move'}`,
      TestTimeout,
      async () => {
        const { page, errors } = await openWith({ speed: 'fast' });
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
        for (const [turn, line] of ['7', '3'].entries()) {
          await enter(page, 'terminal', line);
          await waitForRead(page, turn + 2);
          await stepsOver(page);
        }
        const moving = (await seen(page)).filter(step => step.step.startsWith('exchange')).map(step => step.moving);
        assert.equal(moving.length, 2);
        assert.ok(slides ? moving.every(count => count > 0) : moving.every(count => count === 0), `${moving}`);
        assert.deepEqual(errors, []);
        await page.close();
      },
    );
    // Without the steps the table itself slides the two numbers a search exchanged, and no
    // other, where motion is not reduced.
    test(
      `prefers-reduced-motion: ${motion}: without the steps, ${slides ? 'the two exchanged numbers slide' : 'nothing slides'}`,
      TestTimeout,
      async () => {
        const { page, errors } = await openWith({ steps: false });
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
        await page.evaluate(() => {
          const watched = /** @type {Watched} */ (window);
          watched.sliding = [];
          const cells = /** @type {HTMLElement} */ (document.getElementById('cells'));
          new MutationObserver(() => {
            const moving = [...cells.children].filter(cell =>
              cell.getAnimations().some(a => a.playState === 'running'),
            );
            watched.sliding.push(moving.map(cell => /** @type {HTMLElement} */ (cell).dataset.value ?? ''));
          }).observe(cells, { childList: true });
        });
        await enter(page, 'terminal', '7');
        await waitForRead(page, 2);
        const sliding = await page.evaluate(() => JSON.stringify(/** @type {Watched} */ (window).sliding));
        assert.deepEqual(JSON.parse(sliding), [slides ? ['7', '1'] : []]);
        assert.deepEqual(errors, []);
        await page.close();
      },
    );
  }
}

// At the terminal the sentence follows the program's lines in the one log; in the plain text
// view, whose transcript says those lines, the log says the sentences alone. A step taken by
// hand says its own words.
const Sentences = [
  '7: compared with all 11 numbers in turn (11, 1, 7, 5, 8, 2, 9, 4, 6, 3 and 10), found at position 2; ' +
    'a search that stopped at the match would have made 3 comparisons. Then it moved forward to position 1.',
  '12: compared with all 11 numbers in turn (11, 7, 1, 5, 8, 2, 9, 4, 6, 3 and 10), not in the table; nothing moves.',
  '10: compared with all 11 numbers in turn (11, 7, 1, 5, 8, 2, 9, 4, 6, 3 and 10), found at position 10; ' +
    'a search that stopped at the match would have made 11 comparisons. Then it moved forward to position 9.',
];
for (const view of /** @type {View[]} */ (['terminal', 'text'])) {
  for (const together of [false, true]) {
    const how = together ? '"7 12 10" typed on one line' : '7, 12 and 10 typed one after another';
    test(`${view}: ${how}: a screen reader hears one sentence a search, not one a step`, TestTimeout, async () => {
      const { page, errors } = await openWith({ speed: 'fast', view });
      for (const [turn, line] of (together ? ['7 12 10'] : ['7', '12', '10']).entries()) {
        await enter(page, view, line);
        await waitForRead(page, turn + 2);
        await stepsOver(page);
      }
      await caughtUp(page);
      await page.waitForFunction(() => (document.getElementById('spoken')?.textContent ?? '').includes('10: compared'));
      const log = await page.$$eval('#spoken > p', said =>
        said.map(one => (one.textContent ?? '').split('\n').map(line => line.trim())),
      );
      if (view === 'terminal') {
        // Each search's reply, as the program wrote it, then its sentence.
        assert.deepEqual(
          log.slice(1).map(lines => lines.filter(line => /^\d+: compared/.test(line))),
          Sentences.map(sentence => [sentence]),
        );
        assert.deepEqual(log[2], [
          'The table: 11, 7, 1, 5, 8, 2, 9, 4, 6, 3, 10.',
          'Enter a Number From <1...11> To Search For OR <0> To Exit:',
          Sentences[1],
        ]);
      } else {
        assert.deepEqual(
          log,
          Sentences.map(sentence => [sentence]),
        );
      }
      // The steps' own words are not a live region: they would be read out step by step.
      assert.equal(await page.$eval('#step', step => step.closest('[aria-live], [role=log], [role=status]')), null);
      // A step taken by hand says its own words, once.
      await page.keyboard.press('F2');
      const caption = await page.$eval('#step', step => step.textContent);
      assert.equal(caption, 'Position 0: 11, not 10.');
      await page.waitForFunction(
        wanted => document.getElementById('spoken')?.lastElementChild?.textContent === wanted,
        {},
        caption,
      );
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

// A control clicked or tapped while typing never takes the next number: typed, it goes to
// the program, and Enter searches it rather than pressing the control again.
for (const view of /** @type {View[]} */ (['terminal', 'text'])) {
  for (const control of ['#steps-play', '#steps-next', '#steps-speed', '#steps-skip', '#show-steps']) {
    test(`${view}: after a click on ${control}, 9 and Enter search 9`, TestTimeout, async () => {
      const { page, errors } = await openWith({ view });
      if (view === 'text') await page.focus('#line');
      await enter(page, view, '10');
      await waitForRead(page, 2);
      await page.click(control);
      if (control === '#steps-speed') {
        // An option chosen from the menu that the click opened.
        await page.$eval(control, select => {
          /** @type {HTMLSelectElement} */ (select).value = 'fast';
          select.dispatchEvent(new Event('change', { bubbles: true }));
        });
      }
      await page.keyboard.type('9', { delay: 5 });
      await page.keyboard.press('Enter');
      await waitForRead(page, 3);
      await page.keyboard.press('F2'); // plays on by hand, or, with the steps off, nothing
      if (control !== '#show-steps') await stepToTheEnd(page);
      await caughtUp(page);
      const turn = await lastTurn(page, view);
      assert.deepEqual(
        turn.before[turn.at ?? -1],
        '9',
        `after ${control}: ${JSON.stringify(turn)} ${await screen(page)}`,
      );
      assert.deepEqual(errors, []);
      await page.evaluate(() => localStorage.removeItem('transposition-search.steps'));
      await page.close();
    });
  }
}

test('a link holds the searches typed, and opening it types them in', TestTimeout, async () => {
  const { page, errors } = await openWith({ steps: false });
  for (const line of ['7 12', '-3', '+10', '007']) {
    const reads = await page.$eval('body', body => Number(body.dataset.reads));
    await enter(page, 'terminal', line);
    await waitForRead(page, reads + 1);
  }
  await page.click('#link-searches');
  assert.equal(await linkState(page), 'made');
  const link = await page.evaluate(() => location.href);
  assert.match(link, /#searches=7\.12\.-3\.\+10\.007$/);
  // Served, the page shows the link as a code a phone's camera opens.
  assert.equal(await linkCodeSays(page), link);
  const table = await cellValues(page);
  const opened = await open(under.browser, link);
  await opened.page.waitForFunction(() => document.body.dataset.state === 'waiting');
  assert.equal(await linkState(opened.page), 'typed');
  assert.deepEqual(await cellValues(opened.page), table);
  // And back: the link made on the opened page is the same.
  await opened.page.click('#link-searches');
  assert.equal(await opened.page.evaluate(() => location.href), link);
  assert.deepEqual([...errors, ...opened.errors], []);
  await opened.page.close();
  await page.close();
});

// The 0 that ended the searching is not a search: the link holds those before it, and the
// class that opens it is at a prompt, to search on.
test(
  'a link made after the 0 that ended the searching holds the searches, and opens at a prompt',
  TestTimeout,
  async () => {
    const { page, errors } = await openWith({ steps: false });
    await enter(page, 'terminal', '7 7 10 0');
    await waitForRead(page, 2);
    await page.waitForFunction(() => document.getElementById('status')?.textContent?.includes('press Enter to finish'));
    await page.click('#link-searches');
    assert.equal(await linkState(page), 'made');
    const link = await page.evaluate(() => location.href);
    assert.match(link, /#searches=7\.7\.10$/);
    const opened = await open(under.browser, link);
    await opened.page.waitForFunction(() => document.getElementById('link-status')?.dataset.state === 'typed');
    await opened.page.waitForFunction(() => document.body.dataset.state === 'waiting');
    const shownThere = await screen(opened.page);
    assert.deepEqual(shownThere.match(/To Exit:.*/g), ['To Exit: 7', 'To Exit: 7', 'To Exit: 10', 'To Exit:']);
    assert.ok(!shownThere.includes('Press <Enter> To Exit'), 'the opened link is past the searching');
    assert.deepEqual([...errors, ...opened.errors], []);
    await opened.page.close();
    await page.close();
  },
);

// A link pasted into the address bar over the page as it is changes only the fragment, which
// a browser takes without loading the page again: the searches are typed all the same.
test('a link opened over the page types its searches in afresh', TestTimeout, async () => {
  const { page, errors } = await openWith({ steps: false });
  await enter(page, 'terminal', '5');
  await waitForRead(page, 2);
  await page.evaluate(() => (location.hash = '#searches=7.7.12'));
  await page.waitForFunction(() => document.getElementById('link-status')?.dataset.state === 'typed');
  await page.waitForFunction(() => document.body.dataset.state === 'waiting');
  assert.deepEqual((await screen(page)).match(/To Exit:.*/g), ['To Exit: 7', 'To Exit: 7', 'To Exit: 12', 'To Exit:']);
  assert.deepEqual(errors, []);
  await page.close();
});

// Each hostile or oversized link: refused with a message, and nothing typed, so the first
// number typed by hand is the first the program reads.
const Refused = [
  ['a word among the numbers', '#searches=7.abc.3'],
  ['markup', '#searches=7%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E'],
  ['an empty place', '#searches=7..3'],
  ['a broken escape', '#searches=7%E0%A4%A'],
  ['a comma', '#searches=7.5,3'],
  ['more than a link may hold', `#searches=${'10.11.'.repeat(1000)}10`],
];
for (const [what, hash] of Refused) {
  test(`a link holding ${what} is refused, and nothing is typed`, TestTimeout, async () => {
    const { page, errors } = await open(under.browser, under.url + hash);
    await waitForRead(page, 1);
    await useView(page, 'terminal');
    assert.equal(await linkState(page), 'refused');
    assert.match(await page.$eval('#link-status', status => status.textContent), /none of (it|them) has been typed/);
    await page.click('#terminal');
    await enter(page, 'terminal', '11');
    await waitForRead(page, 2);
    assert.deepEqual((await screen(page)).match(/To Exit:.*/g), ['To Exit: 11', 'To Exit:']);
    assert.equal(await page.$$eval('[onerror]', found => found.length), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('a link holds as many searches as a link may hold, and no more', TestTimeout, async () => {
  const { page, errors } = await openWith({ steps: false });
  const linkWords = () => page.$eval('#link-status', status => status.textContent);
  await paste(page, `${'10 11 '.repeat(1000)}\n`);
  await waitForRead(page, 2);
  await page.click('#link-searches');
  assert.equal(await linkState(page), 'made');
  // More than a QR code holds: the page says why it shows none.
  await page.waitForFunction(() => /code/.test(document.getElementById('link-status')?.textContent ?? ''));
  assert.equal(
    await linkWords(),
    'The address now holds these 2,000 searches: copy it to share them. It is too long to show as a code for phones.',
  );
  assert.equal(await page.$eval('#link-code', figure => /** @type {HTMLElement} */ (figure).hidden), true);
  const link = await page.evaluate(() => location.href);
  await page.click('#terminal');
  await enter(page, 'terminal', '10');
  await waitForRead(page, 3);
  await page.click('#link-searches');
  assert.equal(await linkState(page), 'refused');
  assert.match(await linkWords(), /at most 2,000 searches, and 2,001 have been made/);
  assert.equal(await page.evaluate(() => location.href), link);
  assert.deepEqual(errors, []);
  await page.close();
});

// A keyboard alone reaches every control of the steps and the link, each named.
test('the controls are reached with Tab, each with a name', TestTimeout, async () => {
  const { page, errors } = await openWith({});
  await page.focus('#switch-view');
  const reached = [];
  for (let press = 0; press < 12; press++) {
    await page.keyboard.press('Tab');
    reached.push(
      await page.evaluate(() => {
        // A field's label names it; a button, its own words.
        const focused = /** @type {(HTMLElement & { labels?: NodeListOf<HTMLLabelElement> }) | null} */ (
          document.activeElement
        );
        if (!focused) throw new Error('nothing has the focus');
        const name = focused.labels?.[0]?.textContent ?? focused.textContent;
        return `${focused.id}: ${name.replace(/\s+/g, ' ').trim()}`;
      }),
    );
  }
  for (const wanted of [
    'show-steps: Show each step',
    'link-searches: Link to these searches',
    'steps-play: Play',
    'steps-next: Next step (F2)',
    /^steps-speed: Speed/,
  ]) {
    assert.ok(
      reached.some(one => (typeof wanted === 'string' ? one === wanted : wanted.test(one))),
      `${wanted} not among ${reached.join(', ')}`,
    );
  }
  assert.deepEqual(errors, []);
  await page.close();
});

if (engine === 'chromium') {
  // The table and its steps on screen mid-search, on a phone, a projector in large type and
  // at 200% zoom: every cell whole, the step's words and controls in the window, and each
  // control a target a finger can hit.
  // Large type reaches the step's caption by the field too, on a phone and a tablet.
  for (const [device, viewport] of /** @type {const} */ ([
    ['a phone', Viewports.phone],
    ['a tablet', { width: 768, height: 1024, hasTouch: true, isMobile: true, deviceScaleFactor: 2 }],
  ])) {
    test(`on ${device}, large type makes the step's caption larger`, TestTimeout, async () => {
      const { page, errors } = await openWith({ view: 'text', viewport });
      try {
        const captionSize = () => page.$eval('#step', step => Number.parseFloat(getComputedStyle(step).fontSize));
        await page.focus('#line');
        await enter(page, 'text', '10');
        await waitForRead(page, 2);
        const normal = await captionSize();
        await page.click('#large-type');
        const large = await captionSize();
        assert.ok(large >= normal * 1.2, `the caption is ${large} px in large type, ${normal} px without`);
        assert.deepEqual(errors, []);
      } finally {
        await page.evaluate(() => localStorage.removeItem('transposition-search.type'));
        await page.close();
      }
    });
  }
  /** @type {{ name: string, viewport: Viewport, view?: View, large?: boolean, line: string, until: string, after?: number }[]} */
  const Screens = [
    {
      name: 'a phone, mid-scan',
      viewport: Viewports.phone,
      view: 'text',
      line: '10',
      until: 'compare 4',
    },
    {
      name: 'a projector in large type, mid-exchange',
      viewport: Viewports.projector,
      large: true,
      line: '7',
      until: 'exchange',
    },
    {
      name: 'a projector at 200% zoom in large type, mid-scan',
      viewport: { width: 960, height: 540, deviceScaleFactor: 2 },
      view: 'text',
      large: true,
      line: '3',
      until: 'compare 5',
    },
    { name: 'a laptop, a miss', viewport: Viewports.laptop, line: '12', until: 'missed' },
    // The third of eight searches typed on one line, each played against its own table.
    {
      name: 'a phone, a line of eight numbers mid-play',
      viewport: Viewports.phone,
      view: 'text',
      line: '10 3 10 3 10 3 10 3',
      until: 'exchange',
      after: 2,
    },
  ];
  for (const { name, viewport, view = 'terminal', large = false, line, until, after = 0 } of Screens) {
    test(`${name}: the table and its steps stay on screen`, TestTimeout, async () => {
      const { page, errors } = await openWith({ view, viewport });
      try {
        if (large) await page.click('#large-type');
        if (view === 'terminal') await page.click('#terminal');
        else await page.focus('#line');
        await enter(page, view, line);
        await waitForRead(page, 2);
        const searchesShown = () => page.$eval('body', body => Number(body.dataset.shown));
        for (let presses = 0; !(await stepAt(page)).startsWith(until) || (await searchesShown()) < after; presses++) {
          assert.ok(presses < 60, `never reached ${until}`);
          await page.keyboard.press('F2');
        }
        // Where the exchange is under way, once its cells have slid into their places.
        await page.waitForFunction(() =>
          [...document.querySelectorAll('#cells .cell')].every(cell => !cell.getAnimations().length),
        );
        const placed = await page.evaluate(() => {
          const box = (/** @type {string} */ id) =>
            /** @type {HTMLElement} */ (document.getElementById(id)).getBoundingClientRect();
          const within = (/** @type {DOMRect} */ one) =>
            one.top >= 0 && one.bottom <= innerHeight && one.left >= 0 && one.right <= innerWidth;
          const controls = [...document.querySelectorAll('#steps-controls button, #steps-controls select')];
          return JSON.stringify({
            cells: within(box('cells')),
            step: within(box('step')) && box('step').height > 0,
            small: controls
              .map(control => control.getBoundingClientRect())
              .filter(one => one.width < 44 || one.height < 44).length,
            sideways: (document.scrollingElement ?? document.documentElement).scrollWidth > innerWidth,
          });
        });
        assert.deepEqual(JSON.parse(placed), { cells: true, step: true, small: 0, sideways: false });
        assert.deepEqual(await cellFaults(page), []);
        if (process.env.TS_SCREENSHOTS) {
          const file = name.replace(/[^a-z0-9]+/gi, '-').replace(/-$/, '');
          await page.screenshot({ path: path.join(process.env.TS_SCREENSHOTS, `steps-${file}.png`) });
        }
        assert.deepEqual(errors, []);
      } finally {
        await page.evaluate(() => localStorage.removeItem('transposition-search.type'));
        await page.close();
      }
    });
  }
}

// The cost line against the native tool's replay of the same lines, as data: the searches it
// counted, each rule's cost and the best possible. Skipped and out-of-range numbers count as
// the program counts them, which is the tool's to say.
/** @type {{ name: string, lines?: string[], hash?: string }[]} */
const CostCases = [
  { name: "the console example's searches", lines: ['7', '7', '12', '0'] },
  { name: 'numbers out of range, below it and words among them', lines: ['3 10 -2', '3', '99 10 abc', '+3', '10'] },
  { name: "1,000 searches of the table's last two in turn, from a link", hash: `#searches=${'10.3.'.repeat(499)}10.3` },
];
/** @param {string[]} lines */
function nativeReplay(lines) {
  const native = fromEnvironment('TS_NATIVE_EXPLORER');
  assert.ok(fs.existsSync(native), `no native explorer at ${native} to compare with`);
  const file = path.join(scratchFolder('ts-cost-'), 'findings.json');
  const run = spawnSync(native, ['--replay', '-', '--json', file], { input: `${lines.join('\n')}\n`, timeout: 20_000 });
  assert.equal(run.status, 0, run.stderr?.toString());
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}
for (const { name, lines, hash } of CostCases) {
  test(`the cost line after ${name} equals the native tool's replay`, TestTimeout, async () => {
    const { page, errors } = await openWith({ steps: false, hash });
    const typed = lines ?? (hash ?? '').replace('#searches=', '').split('.');
    if (lines) {
      for (const line of lines) {
        const reads = await page.$eval('body', body => Number(body.dataset.reads));
        await enter(page, 'terminal', line);
        await waitForRead(page, reads + 1);
      }
    }
    const figures = figuresFromFindings(nativeReplay(typed));
    assert.ok(figures, 'the native tool replayed no searches');
    const expected = costWords(figures);
    await page.waitForFunction(
      wanted => document.getElementById('cost')?.textContent === wanted,
      { timeout: 20_000 },
      expected,
    );
    if (!hash && lines?.[0] === '7') {
      assert.equal(
        expected,
        "After 2 searches, transposition's cost is 3; move-to-front's would have been 2 and frequency count's 2, " +
          'and the best possible is 2.',
      );
    }
    assert.equal(await page.$eval('#cost', line => /** @type {HTMLElement} */ (line).hidden), false);
    // What the figures measure, a click away, for the table's size the tool replayed.
    await page.click('#cost-what');
    assert.equal(
      await page.$eval('#cost-defined', body => (body.checkVisibility() ? body.textContent : null)),
      costMeaning(figures.size),
    );
    assert.match(costMeaning(11), /not in the table is left out: every rule looks at all 11 numbers/);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// axe-core against WCAG 2.1 A and AA in each state the steps and links bring.
/** @type {[string, (page: Page) => Promise<void>][]} */
const AxeStates = [
  [
    'paused mid-scan',
    async page => {
      await enter(page, 'terminal', '10');
      await waitForRead(page, 2);
      await page.keyboard.press('F2');
    },
  ],
  [
    'a miss, mid-scan, in the plain text view',
    async page => {
      await useView(page, 'text');
      await enter(page, 'text', '12');
      await waitForRead(page, 2);
      await page.keyboard.press('F2');
    },
  ],
  [
    'the exchange, in large type',
    async page => {
      await page.click('#large-type');
      await page.click('#terminal');
      await enter(page, 'terminal', '7');
      await waitForRead(page, 2);
      await stepToTheEnd(page);
      await page.click('#steps-next');
      for (let at = 0; at < 3; at++) await page.click('#steps-next');
      await page.evaluate(() => localStorage.removeItem('transposition-search.type'));
    },
  ],
  [
    'a link refused',
    async page => {
      // Opened afresh: over the open page, only its fragment would change, and the page
      // would load again after this had already read the first.
      await page.goto('about:blank');
      await page.goto(`${under.url}#searches=x`);
      await waitForRead(page, 1);
      assert.equal(await linkState(page), 'refused');
    },
  ],
];
for (const [name, reach] of AxeStates) {
  test(`axe finds nothing: ${name}`, AxeTimeout, async () => {
    const { page } = await openWith({ speed: 'slow' });
    await reach(page);
    // WebKit's driver runs a script given as text as the body of a function.
    await page.evaluate(engine === 'webkit' ? `() => {\n${axeSource}\n}` : axeSource);
    const found = await page.evaluate(async () => {
      const results = await window.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      });
      return JSON.stringify(
        results.violations.map(({ id, nodes }) => `${id}: ${nodes.map(node => node.target).join(' ')}`),
      );
    });
    assert.deepEqual(JSON.parse(found), []);
    await page.close();
  });
}
