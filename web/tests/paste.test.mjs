// Pasting into the terminal with the platform's own keys, from the engine's real clipboard:
// text selected in the page and copied with Ctrl+C, then pasted with Ctrl+V or Ctrl+Shift+V,
// each a real key event that the browser turns into its paste; and a right click, as far as
// a driver can follow it toward the browser's own menu. TS_BROWSER names the engine.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { asShown, launch, open, screen, serve, waitForEnd, waitForRead } from './page.mjs';

const engine = process.env.TS_BROWSER ?? 'chromium';
const TurnTimeout = { timeout: 30_000 };

let site;
let browser;
before(async () => {
  site = await serve(path.resolve(process.env.TS_SITE));
  browser = await launch(engine);
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

// The console example, and the terminal after it has all been run: each line echoed behind
// the prompt that read it.
const typed = fs.readFileSync(path.join(process.env.TS_CASES, 'console-example.in'), 'utf8');
const output = fs.readFileSync(path.join(process.env.TS_CASES, 'console-example.out'), 'utf8');
const lines = typed.split('\n');
const pieces = output.split(/(?<=To Exit: |Press <Enter> To Exit)/);
const finalScreen = pieces.map((piece, index) => (index < pieces.length - 1 ? `${piece}${lines[index]}\n` : piece)).join('');

async function chord(page, keys) {
  for (const key of keys) await page.keyboard.down(key);
  for (const key of [...keys].reverse()) await page.keyboard.up(key);
}

// Puts text on the clipboard as a student does: selected in a field of the page and copied
// with Ctrl+C, which each engine copies to its own clipboard. The field goes again after.
async function copy(page, text) {
  await page.evaluate((copied) => {
    const field = document.createElement('textarea');
    field.id = 'to-copy';
    field.value = copied;
    document.body.append(field);
    field.focus();
    field.select();
  }, text);
  await chord(page, ['Control', 'c']);
  await page.evaluate(() => document.getElementById('to-copy').remove());
}

const PasteKeys = {
  'Ctrl+V': ['Control', 'v'],
  'Ctrl+Shift+V': ['Control', 'Shift', 'V'],
};

for (const [name, keys] of Object.entries(PasteKeys)) {
  test(`${name} pastes the clipboard into the terminal, and the program runs every pasted line`, TurnTimeout, async () => {
    const { page, errors } = await open(browser, site.url);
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
  });
}

// The browser's own menu is outside the page, and no driver here can choose its Paste: what
// can be checked is that a right click on the terminal reaches the browser with a text field
// under the pointer, focused, which is what makes the menu offer Paste into the terminal.
test('a right click on the terminal leaves the browser its menu, over the terminal\'s text field', TurnTimeout, async () => {
  const { page, errors } = await open(browser, site.url);
  await waitForRead(page, 1);
  await page.evaluate(() => {
    // Read after every handler of the page has had the event.
    addEventListener('contextmenu', (event) => {
      const field = document.querySelector('.xterm-helper-textarea');
      window.menuFor = {
        prevented: event.defaultPrevented,
        underPointer: document.elementFromPoint(event.clientX, event.clientY) === field,
        focused: document.activeElement === field,
      };
    }, { once: true });
  });
  await page.click('.xterm-screen', { button: 'right' });
  await page.waitForFunction(() => window.menuFor !== undefined);
  assert.deepEqual(await page.evaluate(() => window.menuFor), { prevented: false, underPointer: true, focused: true });
  assert.deepEqual(errors, []);
  await page.close();
});
