// Pasting into the terminal as a user does, from the engine's real clipboard: text selected
// in the page and copied with Ctrl+C, then pasted with Ctrl+V or Ctrl+Shift+V, each a real
// key event that the browser turns into its paste, or with Paste in the browser's own menu.
// Every engine shows its windows on a display (xvfb-run), as only there has it a menu.
// TS_BROWSER names the engine.
import assert from 'node:assert/strict';
import { execFile, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import {
  asShown,
  open,
  screen,
  tableCells,
  transcript,
  useView,
  waitForEnd,
  waitForRead,
  forTheseTests,
  fromEnvironment,
  lastTableLine,
} from './page.mjs';

/** @typedef {import('./page.mjs').Page} Page */

const engine = process.env.TS_BROWSER ?? 'chromium';
const TurnTimeout = { timeout: 30_000 };

const under = forTheseTests(engine, { onDisplay: true });

// The console example, and the terminal after it has all been run: each line echoed behind
// the prompt that read it.
const typed = fs.readFileSync(path.join(fromEnvironment('TS_CASES'), 'console-example.in'), 'utf8');
const output = fs.readFileSync(path.join(fromEnvironment('TS_CASES'), 'console-example.out'), 'utf8');
const lines = typed.split('\n');
const pieces = output.split(/(?<=To Exit: |Press <Enter> To Exit)/);
const finalScreen = pieces
  .map((piece, index) => (index < pieces.length - 1 ? `${piece}${lines[index]}\n` : piece))
  .join('');

/**
 * @param {Page} page
 * @param {import('puppeteer-core').KeyInput[]} keys
 */
async function chord(page, keys) {
  for (const key of keys) await page.keyboard.down(key);
  for (const key of [...keys].reverse()) await page.keyboard.up(key);
}

// Puts text on the clipboard as a student does: selected in a field of the page and copied
// with Ctrl+C, which each engine copies to its own clipboard. The field goes again after.
/**
 * @param {Page} page
 * @param {string} text
 */
async function copy(page, text) {
  await page.evaluate(copied => {
    const field = document.createElement('textarea');
    field.id = 'to-copy';
    field.value = copied;
    document.body.append(field);
    field.focus();
    field.select();
  }, text);
  await chord(page, ['Control', 'c']);
  await page.evaluate(() => document.getElementById('to-copy')?.remove());
}

/** @type {Record<string, import('puppeteer-core').KeyInput[]>} */
const PasteKeys = {
  'Ctrl+V': ['Control', 'v'],
  'Ctrl+Shift+V': ['Control', 'Shift', 'V'],
};

for (const [name, keys] of Object.entries(PasteKeys)) {
  test(
    `${name} pastes the clipboard into the terminal, and the program runs every pasted line`,
    TurnTimeout,
    async () => {
      const { page, errors } = await open(under.browser, under.url);
      await waitForRead(page, 1);
      await copy(page, typed);
      await page.click('#terminal');
      await chord(page, keys);
      assert.equal(await waitForEnd(page), 0);
      // Nothing but the pasted lines reached the program: no control character from the
      // keys, and the text once.
      assert.equal(await screen(page), await asShown(page, finalScreen));
      assert.deepEqual(errors, []);
      await page.close();
    },
  );
}

// The browser's own menu is outside the page, where no driver reaches: it is opened and its
// Paste chosen through the X server, as a user's mouse and keyboard do (context_menu.py).
// The menu is drawn on the real screen, so the terminal is found in the real window rather
// than in an emulated viewport.
test(
  "Paste in the browser's own menu, opened by a right click on the terminal, pastes the clipboard and the program runs it",
  TurnTimeout,
  async () => {
    const { page, errors } = await open(under.browser, under.url);
    await waitForRead(page, 1);
    await page.setViewport(null);
    await copy(page, typed);
    const [x, y] = await page.$eval('.xterm-screen', terminal => {
      // In sight first, as a student sees what they click: copying may have scrolled the page.
      terminal.scrollIntoView({ block: 'center' });
      const box = terminal.getBoundingClientRect();
      // No window manager under xvfb-run: the window has no frame, and its toolbar is above
      // the page.
      return [screenX + box.x + box.width / 2, screenY + outerHeight - innerHeight + box.y + box.height / 2].map(
        Math.round,
      );
    });
    // P: the access key of Paste in each engine's menu.
    const chooser = fileURLToPath(new URL('context_menu.py', import.meta.url));
    await promisify(execFile)('python3', [chooser, String(x), String(y), 'p'], { timeout: 20_000 });
    assert.equal(await waitForEnd(page), 0);
    assert.equal(await screen(page), await asShown(page, finalScreen));
    assert.deepEqual(errors, []);
    await page.close();
  },
);

// A column of numbers copied from a spreadsheet (CR LF line ends), thousands long, pasted
// with Ctrl+V into each view: the program answers every number, in order, as the Node entry
// answers the same lines; and while it works through them the page keeps answering (a timer
// is never held up for seconds, as it was while a whole paste ran in one go) and says in
// words how many lines are still to go.
const PastedNumbers = 2000;
const nodeEntry = new URL('../transposition-search.mjs', import.meta.url);
function pastedColumn() {
  let state = 1;
  const numbers = [];
  for (let index = 0; index < PastedNumbers; index++) {
    state = (state * 1103515245 + 12345) % 2147483648;
    numbers.push(String(1 + (state % 12))); // 12 finds nothing
  }
  return [...numbers, '0', ''];
}
// The dialogue after every line: each typed line echoed behind the prompt that read it.
/** @type {(output: string, lines: string[]) => string} */
const dialogue = (output, lines) =>
  output
    .split(/(?<=To Exit: |Press <Enter> To Exit)/)
    .map((piece, index) => `${piece}${index < lines.length ? `${lines[index]}\n` : ''}`)
    .join('');

const Into = {
  terminal: { field: '#terminal' },
  text: { field: '#line' },
};
for (const view of /** @type {const} */ (['terminal', 'text'])) {
  const { field } = Into[view];
  test(
    `the ${view} view: a pasted column of ${PastedNumbers.toLocaleString('en')} numbers is answered line by line, the page answering meanwhile`,
    { timeout: 60_000 },
    async () => {
      const { page, errors } = await open(under.browser, under.url);
      await waitForRead(page, 1);
      await useView(page, view);
      const lines = pastedColumn();
      const ended = (/** @type {string} */ ending) => lines.map(line => `${line}${ending}`).join('');
      const output = spawnSync(process.execPath, [fileURLToPath(nodeEntry)], {
        input: ended('\n'),
        encoding: 'utf8',
      }).stdout;
      await copy(page, ended('\r\n'));
      // Watched in the page: the longest a timer waited past its time, and the status line's words.
      await page.evaluate(() => {
        window.pasteWatch = { lag: 0, words: [] };
        const tick = (/** @type {number} */ due) =>
          setTimeout(() => {
            window.pasteWatch.lag = Math.max(window.pasteWatch.lag, performance.now() - due);
            if (document.body.dataset.state !== 'ended') tick(performance.now() + 20);
          }, 20);
        tick(performance.now() + 20);
        const status = /** @type {HTMLElement} */ (document.getElementById('status'));
        new MutationObserver(() => window.pasteWatch.words.push(status.textContent)).observe(status, {
          subtree: true,
          childList: true,
          characterData: true,
        });
      });
      await page.click(field);
      await chord(page, PasteKeys['Ctrl+V']);
      assert.equal(await waitForEnd(page), 0);
      const watch = await page.evaluate(() => window.pasteWatch);
      assert.ok(watch.lag < 5000, `a timer waited ${Math.round(watch.lag)} ms while the paste was worked through`);
      assert.ok(
        watch.words.some(words => / still to go\.$/.test(words ?? '')),
        `the status line said only: ${[...new Set(watch.words)].join(' | ')}`,
      );
      const expected = dialogue(output, lines);
      if (view === 'text') {
        assert.equal(await transcript(page), expected);
      } else {
        // The terminal keeps the end in sight: its rows are the dialogue's last.
        const shown = (await screen(page)).split('\n');
        const all = (await asShown(page, expected)).split('\n');
        assert.ok(shown.length > 10);
        assert.deepEqual(shown, all.slice(-shown.length));
      }
      assert.deepEqual(
        (await tableCells(page)).map(cell => cell.value),
        lastTableLine(output),
      );
      assert.deepEqual(errors, []);
      await page.close();
    },
  );
}
