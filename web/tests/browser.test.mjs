// The page in a real browser, used as a student uses it: typing, pasting, ending the input
// and starting again, at the terminal and in the plain text view, with what is shown and
// the table read off the page after each turn; Tab, the screen reader's log and the table's
// words. TS_BROWSER names the engine; TS_SITE is the built site.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  asShown,
  cellFaults,
  open,
  outOfSight,
  paste,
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
const cases = fromEnvironment('TS_CASES');
const TurnTimeout = { timeout: 20_000 };

const under = forTheseTests(engine);

/** @param {string} name */
function recorded(name) {
  const typed = fs.readFileSync(path.join(cases, `${name}.in`), 'utf8');
  const output = fs.readFileSync(path.join(cases, `${name}.out`), 'utf8');
  return { typed, lines: typed.split('\n').slice(0, -1), output };
}

// The terminal after each Enter: the program's output, cut where it waits (behind each
// prompt and behind the closing message), with each typed line echoed into its place.
/**
 * @param {string} output
 * @param {string[]} lines
 */
function screensAfterEachLine(output, lines) {
  const pieces = output.split(/(?<=To Exit: |Press <Enter> To Exit)/);
  const screens = [pieces[0]];
  for (let line = 0; line < lines.length; line++) {
    screens.push(`${screens.at(-1)}${lines[line]}\n${pieces[line + 1] ?? ''}`);
  }
  return screens;
}

// The two ways of showing the dialogue, driven as a student drives each: keys at the
// terminal, or the text field with its on-screen buttons.
/**
 * @typedef {object} Driven
 * @property {(page: Page, line: string) => Promise<void>} enter
 * @property {(page: Page) => Promise<string>} shown
 * @property {(page: Page, text: string) => Promise<string>} expected
 * @property {(page: Page, text: string) => Promise<void>} paste
 * @property {(page: Page) => Promise<void>} endInput
 */
/** @type {{ terminal: Driven, text: Driven }} */
const Views = {
  terminal: {
    async enter(page, line) {
      await page.keyboard.type(line, { delay: 10 });
      await page.keyboard.press('Enter');
    },
    shown: screen,
    expected: asShown,
    paste,
    async endInput(page) {
      await page.keyboard.down('Control');
      await page.keyboard.press('d');
      await page.keyboard.up('Control');
    },
  },
  text: {
    async enter(page, line) {
      await page.type('#line', line, { delay: 10 });
      await page.click('#line-form [type=submit]');
    },
    shown: transcript,
    expected: async (page, text) => text,
    // Text that arrives in the field with no key events, as a paste or a drop does.
    async paste(page, text) {
      await page.$eval(
        '#line',
        (field, pasted) => {
          /** @type {HTMLElement} */ (field).focus();
          document.execCommand('insertText', false, pasted);
        },
        text,
      );
    },
    endInput: page => page.click('#end-input'),
  },
};

// How far the cost line's box reaches beyond the window, above and below.
/** @param {Page} page */
const costOutOfSight = page =>
  page.$eval('#cost', cost => {
    const top = window.visualViewport?.offsetTop ?? 0;
    const bottom = top + (window.visualViewport?.height ?? innerHeight);
    const box = cost.getBoundingClientRect();
    if (!box.height) return { hidden: true };
    return { above: Math.max(0, Math.round(top - box.top)), below: Math.max(0, Math.round(box.bottom - bottom)) };
  });

/** @param {'terminal' | 'text'} view */
async function openIn(view) {
  const opened = await open(under.browser, under.url);
  await waitForRead(opened.page, 1);
  await useView(opened.page, view);
  // Into the terminal, as a student clicks into it after using the switch.
  if (view === 'terminal') await opened.page.click('#terminal');
  return opened;
}

for (const view of /** @type {const} */ (['terminal', 'text'])) {
  const drive = Views[view];
  test(
    `${view}: the console example line by line: each reply, the table and the next prompt are shown before every wait`,
    TurnTimeout,
    async () => {
      const { page, errors } = await openIn(view);
      const { lines, output } = recorded('console-example');
      const screens = screensAfterEachLine(output, lines);
      assert.equal(await drive.shown(page), await drive.expected(page, screens[0]));
      for (const [turn, line] of lines.entries()) {
        await drive.enter(page, line);
        if (turn + 1 < lines.length) await waitForRead(page, turn + 2);
        else assert.equal(await waitForEnd(page), 0);
        const shown = await drive.shown(page);
        assert.equal(shown, await drive.expected(page, screens[turn + 1]), `after typing ${JSON.stringify(line)}`);
        if (turn + 1 === lines.length) break;
        // The table view shows the table line just written, and marks the number found.
        const cells = await tableCells(page);
        assert.deepEqual(
          cells.map(cell => cell.value),
          lastTableLine(screens[turn + 1]),
        );
        const found = cells.filter(cell => cell.found).map(cell => cell.value);
        assert.deepEqual(found, /^(?:[1-9]|1[01])$/.test(line) ? [line] : [], `after ${line}`);
      }
      assert.match(
        await page.$eval('#status', status => status.textContent),
        /^The program has finished\. Press Start again/,
      );
      await page.screenshot({ path: path.join(fromEnvironment('TS_SCREENSHOTS'), `page-${engine}-${view}.png`) });
      assert.deepEqual(errors, []);
      await page.close();
    },
  );

  test(`${view}: a pasted case of many lines runs as if typed line by line`, TurnTimeout, async () => {
    const { page, errors } = await openIn(view);
    const { typed, lines, output } = recorded('console-example');
    await drive.paste(page, typed);
    assert.equal(await waitForEnd(page), 0);
    assert.equal(await drive.shown(page), await drive.expected(page, screensAfterEachLine(output, lines).at(-1) ?? ''));
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${view}: ending the input at a prompt closes the program without waiting`, TurnTimeout, async () => {
    const { page, errors } = await openIn(view);
    if (view === 'terminal') {
      await page.keyboard.type('7 5', { delay: 10 });
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Enter'); // "7", edited down from "7 5"
    } else {
      await drive.enter(page, '7');
    }
    await waitForRead(page, 2);
    await drive.endInput(page);
    assert.equal(await waitForEnd(page), 0);
    const { output } = recorded('end-of-input-after-line');
    assert.equal(
      await drive.shown(page),
      await drive.expected(page, output.replace('To Exit: The', 'To Exit: 7\nThe')),
    );
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${view}: Start again runs the program anew from the start table`, TurnTimeout, async () => {
    const { page, errors } = await openIn(view);
    const start = await drive.shown(page);
    for (const [turn, line] of ['7', '0', ''].entries()) {
      await drive.enter(page, line);
      if (turn < 2) await waitForRead(page, turn + 2);
    }
    await waitForEnd(page);
    await page.click('#again');
    await waitForRead(page, 4);
    assert.equal(await drive.shown(page), start);
    assert.deepEqual(
      (await tableCells(page)).map(cell => cell.value),
      lastTableLine(start),
    );
    await drive.enter(page, '10'); // the input is the program's again
    await waitForRead(page, 5);
    const cells = await tableCells(page);
    assert.deepEqual(cells.map(cell => cell.value).slice(-2), ['10', '3']);
    assert.deepEqual(errors, []);
    await page.close();
  });

  // The last wait is for Enter alone: the status line says so in plain words, and once the
  // program has ended, the input that had the focus is gone, so Start again takes it.
  test(
    `${view}: the status line says what the program waits for at the end, and Start again takes the focus`,
    TurnTimeout,
    async () => {
      const { page, errors } = await openIn(view);
      const status = () => page.$eval('#status', line => line.textContent);
      assert.equal(await status(), 'Waiting for you to type a number and press Enter.');
      await drive.enter(page, '0');
      await waitForRead(page, 2);
      assert.equal(await status(), 'The program waits for you to press Enter to finish.');
      await drive.enter(page, '');
      assert.equal(await waitForEnd(page), 0);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'again');
      assert.deepEqual(errors, []);
      await page.close();
    },
  );

  // A short window, as a laptop's with the browser's bars or a phone's on its side: the
  // line typed on follows the text down, and the page scrolls to keep it in sight.
  // A phone held sideways, and a laptop's 1280 x 800 at 200 % zoom.
  for (const viewport of [
    { width: 740, height: 360 },
    { width: 640, height: 400 },
  ]) {
    test(
      `${view}: in a ${viewport.width} x ${viewport.height} window the line typed on, and the cost line, stay in sight turn after turn`,
      TurnTimeout,
      async () => {
        const { page, errors } = await open(under.browser, under.url, viewport);
        await waitForRead(page, 1);
        await useView(page, view);
        // Into the input as the page's link to it puts a student there, with no click that
        // would scroll the page itself.
        await page.focus(view === 'terminal' ? '.xterm-helper-textarea' : '#line');
        const inSight = { input: { above: 0, below: 0 }, newest: { above: 0, below: 0 } };
        for (const [turn, line] of ['7', '3', '10', '5'].entries()) {
          await drive.enter(page, line);
          await waitForRead(page, turn + 2);
          await page.waitForFunction(
            searches => document.getElementById('cost')?.textContent?.startsWith(`After ${searches} search`),
            {},
            turn + 1,
          );
          await page.waitForFunction(() => new Promise(requestAnimationFrame).then(() => true));
          assert.deepEqual(await outOfSight(page), inSight, `after ${line}`);
          assert.deepEqual(await costOutOfSight(page), { above: 0, below: 0 }, `the cost line after ${line}`);
        }
        if (view === 'terminal') await page.keyboard.type('9 1', { delay: 10 });
        else await page.type('#line', '9 1', { delay: 10 });
        assert.deepEqual((await outOfSight(page)).input, inSight.input, 'while typing');
        assert.deepEqual(errors, []);
        await page.close();
      },
    );
  }

  test(
    `${view}: the view's switch, clicked while typing, leaves the typing with the program`,
    TurnTimeout,
    async () => {
      const other = view === 'text' ? 'terminal' : 'text';
      const { page, errors } = await openIn(other);
      await Views[other].enter(page, '7');
      await waitForRead(page, 2);
      await page.click('#switch-view');
      await page.waitForFunction(wanted => document.body.dataset.view === wanted, {}, view);
      // Typed with no click into the input: Enter must not press the switch again.
      await page.keyboard.type('3', { delay: 10 });
      await page.keyboard.press('Enter');
      await waitForRead(page, 3);
      assert.equal(await page.$eval('body', body => body.dataset.view), view);
      assert.deepEqual(errors, []);
      await page.close();
    },
  );
}

// Large type in a window as narrow as a phone: the plain text view, each number inside its
// own cell, no two cells overlapping, and a field wide enough for a few numbers.
test(
  'large type in a window 360 px wide: the numbers stay apart and the field keeps its width',
  TurnTimeout,
  async () => {
    const { page, errors } = await open(under.browser, under.url, { width: 360, height: 740 });
    await waitForRead(page, 1);
    try {
      await page.click('#large-type');
      await page.waitForFunction(() => document.body.dataset.type === 'large');
      assert.equal(await page.$eval('body', body => body.dataset.view), 'text');
      assert.deepEqual(await cellFaults(page), []);
      const field = await page.$eval('#line', line => line.getBoundingClientRect().width);
      assert.ok(field >= 150, `the field is ${field} px wide`);
      assert.deepEqual(errors, []);
    } finally {
      // Normal type again, for the tests after this one, which open in the same profile.
      await page.evaluate(() => localStorage.removeItem('transposition-search.type'));
      await page.close();
    }
  },
);

// In a window as narrow as a phone, where the transcript may have a scrollbar of its own,
// each table line keeps its spoken words on its own line, leaving no blank line after it.
// In large type the words are larger than in normal type, as large as 20 px, while a table
// line stays on one line.
for (const type of /** @type {const} */ (['normal', 'large'])) {
  test(
    `a window 360 px wide in ${type} type: each table line of the transcript takes one line`,
    TurnTimeout,
    async () => {
      const { page, errors } = await open(under.browser, under.url, { width: 360, height: 740 });
      await waitForRead(page, 1);
      try {
        await useView(page, 'text');
        if (type === 'large') {
          await page.click('#large-type');
          await page.waitForFunction(() => document.body.dataset.type === 'large');
        }
        for (const [turn, line] of ['7', '7', '10', '3', '5', '9'].entries()) {
          await Views.text.enter(page, line);
          await waitForRead(page, turn + 2);
        }
        const faults = await page.$$eval('#transcript .table-line', lines =>
          lines.flatMap(line => {
            const rows = [...line.getClientRects()];
            const spoken = line.nextElementSibling?.getBoundingClientRect();
            const last = rows.at(-1);
            if (rows.length !== 1) return [`${line.textContent} takes ${rows.length} lines`];
            if (!spoken || !last || spoken.top >= last.bottom)
              return [`${line.textContent} is followed by a line of its own`];
            return [];
          }),
        );
        assert.deepEqual(faults, []);
        const words = await page.$eval('#transcript', transcript => parseFloat(getComputedStyle(transcript).fontSize));
        if (type === 'large') assert.ok(words >= 20, `the transcript's words are ${words} px`);
        assert.deepEqual(errors, []);
      } finally {
        // As the page opened, for the tests after this one, which open in the same profile.
        await page.evaluate(() => {
          localStorage.removeItem('transposition-search.type');
          localStorage.removeItem('transposition-search.view');
        });
        await page.close();
      }
    },
  );
}

// The line under the table after each turn, in plain words; the program's own lines stay
// in the terminal.
test(
  'the table view says what each turn did: found and moved, found at the front, a miss and a word each named, searching ended',
  TurnTimeout,
  async () => {
    const { page, errors } = await openIn('terminal');
    const turns = [
      ['3', '3 was found at position 9 and moved forward to position 8.'],
      ['11', '11 was found at position 0, the front: it stays there.'],
      ['12', '12 is not in the table: only the numbers 1 to 11 are in it.'],
      ['word', '“word” is not a number, so nothing was searched for.'],
      ['3', '3 was found at position 8 and moved forward to position 7.'],
      ['0', '0 is not in the table, and it ends the searching.'],
    ];
    for (const [turn, [line, words]] of turns.entries()) {
      await Views.terminal.enter(page, line);
      await waitForRead(page, turn + 2);
      assert.equal(await page.$eval('#location', location => location.textContent), words, `after ${line}`);
    }
    // Each cell is read as one phrase, the found one with where it came from.
    const spoken = await page.$$eval('#cells .cell', cells =>
      cells.map(cell => cell.querySelector('.visually-hidden')?.textContent),
    );
    assert.equal(spoken[0], 'position 0: 11');
    assert.equal(spoken[7], 'position 7: 3');
    assert.deepEqual(errors, []);
    await page.close();
  },
);

// What a screen reader is given: the dialogue from one log, each reply and prompt once and
// in order; no other live region repeats it; the terminal's rows, blank ones included,
// are not exposed.
test('a screen reader hears each reply and prompt once, in order', TurnTimeout, async () => {
  const { page, errors } = await openIn('terminal');
  for (const [turn, line] of ['7', '10'].entries()) {
    await Views.terminal.enter(page, line);
    await waitForRead(page, turn + 2);
  }
  const prompt = 'Enter a Number From <1...11> To Search For OR <0> To Exit:';
  const log = await page.$$eval('#spoken > p', said =>
    said.map(one => (one.textContent ?? '').split('\n').map(line => line.trim())),
  );
  // Each announcement one text, which reaches a screen reader as one insertion, its lines in order.
  assert.equal(await page.$$eval('#spoken > p', said => said.every(one => one.childNodes.length === 1)), true);
  assert.deepEqual(log, [
    ['The Numbers In The Array Are:', 'The table: 11, 1, 7, 5, 8, 2, 9, 4, 6, 3, 10.', prompt],
    ['The Location of The Number In The Array Is: 2', 'The table: 11, 7, 1, 5, 8, 2, 9, 4, 6, 3, 10.', prompt],
    ['The Location of The Number In The Array Is: 10', 'The table: 11, 7, 1, 5, 8, 2, 9, 4, 6, 10, 3.', prompt],
  ]);
  // A region that is not shown (the plain text view's transcript, here) is not heard.
  const live = await page.$$eval('[aria-live], [role=log], [role=status], [role=alert]', regions =>
    regions
      .filter(region => !region.closest('[aria-hidden=true]') && region.checkVisibility())
      .map(region => ({ id: region.id, text: region.textContent })),
  );
  const repeating = live.filter(({ id, text }) => id !== 'spoken' && text.includes('The Location of The Number'));
  assert.deepEqual(repeating, []);
  assert.equal(await page.$eval('.xterm-rows', rows => rows.closest('[aria-hidden=true]') !== null), true);
  assert.deepEqual(errors, []);
  await page.close();
});

// A keyboard alone: Tab leaves the terminal, which shows its focus, and goes on to the
// explorer; Shift+Tab comes back, and leaves it backwards.
test('Tab moves focus out of the terminal and on to the explorer', TurnTimeout, async () => {
  const { page, errors } = await openIn('terminal');
  const focusIn = () =>
    page.evaluate(() => {
      const focused = document.activeElement;
      if (!focused) return 'nothing';
      if (focused.closest('#terminal')) return 'terminal';
      if (focused.closest('.explore')) return 'explorer';
      return focused.id || focused.tagName;
    });
  await page.focus('.xterm-helper-textarea');
  assert.equal(await focusIn(), 'terminal');
  assert.notEqual(await page.$eval('#terminal', box => getComputedStyle(box).outlineStyle), 'none');
  let presses = 0;
  for (; presses < 12 && (await focusIn()) !== 'explorer'; presses++) await page.keyboard.press('Tab');
  assert.equal(await focusIn(), 'explorer', 'Tab never reached the explorer');
  for (let back = 0; back < presses; back++) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  }
  assert.equal(await focusIn(), 'terminal');
  // And on backwards out of it, as it was left forwards.
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.notEqual(await focusIn(), 'terminal', 'Shift+Tab does not leave the terminal');
  assert.equal(
    await page.$eval('#terminal', box => Number(/** @type {HTMLElement} */ (box).dataset.columns) >= 60),
    true,
  );
  assert.deepEqual(errors, []);
  await page.close();
});

// A row pasted from a spreadsheet: its tab parts the numbers, as the program reads white
// space; a C1 control character, which a terminal would act on, is dropped from the line.
test('a pasted tab parts numbers, and control characters are dropped', TurnTimeout, async () => {
  const { page, errors } = await openIn('terminal');
  await paste(page, '3\t5\n');
  await waitForRead(page, 2); // both turns run before the program waits again
  // 3 and 5 each searched and moved forward: two turns, not one of 35.
  assert.deepEqual(
    (await tableCells(page)).map(cell => cell.value),
    ['11', '1', '5', '7', '8', '2', '9', '4', '3', '6', '10'],
  );
  await paste(page, '1\u009b0\n');
  await waitForRead(page, 3);
  assert.equal(
    await page.$eval('#location', line => line.textContent),
    '10 was found at position 10 and moved forward to position 9.',
  );
  assert.deepEqual(errors, []);
  await page.close();
});

// A program that traps ends its session all the same: the page says so and offers Start
// again, which runs it afresh.
test('a program that traps ends with a message and Start again', TurnTimeout, async () => {
  const { page, errors } = await openIn('terminal');
  await Views.terminal.enter(page, '0');
  await waitForRead(page, 2);
  await Views.terminal.enter(page, '');
  await waitForEnd(page);
  await page.evaluate(() => {
    Object.assign(window, { realInstantiate: WebAssembly.instantiate });
    WebAssembly.instantiate = async () => {
      throw new WebAssembly.RuntimeError('unreachable executed');
    };
  });
  await page.click('#again');
  await page.waitForFunction(() => document.body.dataset.state === 'failed');
  assert.equal(await page.$eval('#again', button => /** @type {HTMLButtonElement} */ (button).hidden), false);
  assert.match(await page.$eval('#status', status => status.textContent), /stopped on an error/);
  await page.evaluate(
    () =>
      (WebAssembly.instantiate = /** @type {typeof WebAssembly.instantiate} */ (
        Reflect.get(window, 'realInstantiate')
      )),
  );
  await page.click('#again');
  await waitForRead(page, 3);
  assert.ok(
    errors.every(error => /unreachable executed/.test(error)),
    errors.join('\n'),
  );
  await page.close();
});
