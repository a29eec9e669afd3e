// Pasting into the terminal as a user does, from the engine's real clipboard: text selected
// in the page and copied with Ctrl+C, then pasted with Ctrl+V or Ctrl+Shift+V, each a real
// key event that the browser turns into its paste, or with Paste in the browser's own menu.
// Every engine shows its windows on a display (xvfb-run), as only there has it a menu.
// TS_BROWSER names the engine.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { asShown, launch, open, screen, serve, waitForEnd, waitForRead } from './page.mjs';

const engine = process.env.TS_BROWSER ?? 'chromium';
const TurnTimeout = { timeout: 30_000 };

let site;
let browser;
before(async () => {
  site = await serve(path.resolve(process.env.TS_SITE));
  browser = await launch(engine, { onDisplay: true });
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

// The browser's own menu is outside the page, where no driver reaches: it is opened and its
// Paste chosen through the X server, as a user's mouse and keyboard do (context_menu.py).
// The menu is drawn on the real screen, so the terminal is found in the real window rather
// than in an emulated viewport.
test('Paste in the browser\'s own menu, opened by a right click on the terminal, pastes the clipboard and the program runs it', TurnTimeout, async () => {
  const { page, errors } = await open(browser, site.url);
  await waitForRead(page, 1);
  await page.setViewport(null);
  await copy(page, typed);
  const [x, y] = await page.$eval('.xterm-screen', (terminal) => {
    // In sight first, as a student sees what they click: copying may have scrolled the page.
    terminal.scrollIntoView({ block: 'center' });
    const box = terminal.getBoundingClientRect();
    // No window manager under xvfb-run: the window has no frame, and its toolbar is above
    // the page.
    return [screenX + box.x + box.width / 2, screenY + outerHeight - innerHeight + box.y + box.height / 2].map(Math.round);
  });
  // P: the access key of Paste in each engine's menu.
  const chooser = fileURLToPath(new URL('context_menu.py', import.meta.url));
  await promisify(execFile)('python3', [chooser, String(x), String(y), 'p'], { timeout: 20_000 });
  assert.equal(await waitForEnd(page), 0);
  assert.equal(await screen(page), await asShown(page, finalScreen));
  assert.deepEqual(errors, []);
  await page.close();
});
