// The page in a real browser, used as a student uses it: typing, pasting, ending the input
// and starting again, with the terminal and the table read off the screen after each turn.
// TS_BROWSER names the engine (chromium or firefox); TS_SITE is the built site.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { asShown, launch, open, paste, screen, serve, tableCells, waitForEnd, waitForRead } from './page.mjs';

const engine = process.env.TS_BROWSER ?? 'chromium';
const cases = process.env.TS_CASES;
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

function recorded(name) {
  const typed = fs.readFileSync(path.join(cases, `${name}.in`), 'utf8');
  const output = fs.readFileSync(path.join(cases, `${name}.out`), 'utf8');
  return { typed, lines: typed.split('\n').slice(0, -1), output };
}

// The terminal after each Enter: the program's output, cut where it waits (behind each
// prompt and behind the closing message), with each typed line echoed into its place.
function screensAfterEachLine(output, lines) {
  const pieces = output.split(/(?<=To Exit: |Press <Enter> To Exit)/);
  const screens = [pieces[0]];
  for (let line = 0; line < lines.length; line++) {
    screens.push(`${screens.at(-1)}${lines[line]}\n${pieces[line + 1] ?? ''}`);
  }
  return screens;
}

const lastTableLine = (text) => text.match(/(?:-\d+-)+(?=\n|$)/g).at(-1).slice(1, -1).split('--');

test('typing the console example key by key: each reply, the table and the next prompt are on screen before every wait', TurnTimeout, async () => {
  const { page, errors } = await open(browser, site.url);
  const { lines, output } = recorded('console-example');
  const screens = screensAfterEachLine(output, lines);
  await waitForRead(page, 1);
  assert.equal(await screen(page), await asShown(page, screens[0]));
  for (const [turn, line] of lines.entries()) {
    await page.keyboard.type(line, { delay: 10 });
    await page.keyboard.press('Enter');
    if (turn + 1 < lines.length) await waitForRead(page, turn + 2);
    else assert.equal(await waitForEnd(page), 0);
    const shown = await screen(page);
    assert.equal(shown, await asShown(page, screens[turn + 1]), `after typing ${JSON.stringify(line)}`);
    if (turn + 1 === lines.length) break;
    // The table view shows the table line just written, and marks the number found.
    const cells = await tableCells(page);
    assert.deepEqual(cells.map((cell) => cell.value), lastTableLine(screens[turn + 1]));
    const found = cells.filter((cell) => cell.found).map((cell) => cell.value);
    assert.deepEqual(found, /^(?:[1-9]|1[01])$/.test(line) ? [line] : [], `after ${line}`);
  }
  assert.match(await page.$eval('#status', (status) => status.textContent), /exit status 0/);
  await page.screenshot({ path: path.join(process.env.TS_SCREENSHOTS, `page-${engine}.png`) });
  assert.deepEqual(errors, []);
  await page.close();
});

test('a pasted case of many lines runs as if typed line by line', TurnTimeout, async () => {
  const { page, errors } = await open(browser, site.url);
  const { typed, lines, output } = recorded('console-example');
  await waitForRead(page, 1);
  await paste(page, typed);
  assert.equal(await waitForEnd(page), 0);
  assert.equal(await screen(page), await asShown(page, screensAfterEachLine(output, lines).at(-1)));
  assert.deepEqual(errors, []);
  await page.close();
});

test('Ctrl-D at a prompt ends the input, and the program closes without waiting', TurnTimeout, async () => {
  const { page, errors } = await open(browser, site.url);
  await waitForRead(page, 1);
  await page.keyboard.type('7 5', { delay: 10 });
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter'); // "7", edited down from "7 5"
  await waitForRead(page, 2);
  await page.keyboard.down('Control');
  await page.keyboard.press('d');
  await page.keyboard.up('Control');
  assert.equal(await waitForEnd(page), 0);
  const { output } = recorded('end-of-input-after-line');
  assert.equal(await screen(page), await asShown(page, output.replace('To Exit: The', 'To Exit: 7\nThe')));
  assert.deepEqual(errors, []);
  await page.close();
});

test('Start again runs the program anew from the start table', TurnTimeout, async () => {
  const { page, errors } = await open(browser, site.url);
  await waitForRead(page, 1);
  const start = await screen(page);
  await page.keyboard.type('7\n0\n\n', { delay: 10 });
  await waitForEnd(page);
  await page.click('#again');
  await waitForRead(page, 4);
  assert.equal(await screen(page), start);
  assert.deepEqual((await tableCells(page)).map((cell) => cell.value), lastTableLine(start));
  await page.keyboard.type('10\n', { delay: 10 }); // the keyboard is the terminal's again
  await waitForRead(page, 5);
  const cells = await tableCells(page);
  assert.deepEqual(cells.map((cell) => cell.value).slice(-2), ['10', '3']);
  assert.match(await page.$eval('#location', (line) => line.textContent), /Is: 10$/);
  assert.deepEqual(errors, []);
  await page.close();
});
