// Predict, then see: the verdict on a student's answer, from the search as the program made
// it; and, in the page, the reply held until the answer is in, shown at once on typing
// ahead or turning Predict off, with nothing lost or reordered. TS_BROWSER names the engine;
// TS_SITE is the built site, or TS_PAGE the one file.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { answerEachAsAsked, forTheseTests, open, paste, screen, Viewports, waitForRead } from './page.mjs';
import { verdictOn } from '../site/predict.js';
import { drawSearches, exerciseIn, missedWords, summaryCsv, summaryOf } from '../site/exercise.js';
import { raceVerdict } from '../site/race-guess.js';

/** @typedef {import('../site/dialogue-reader.js').Turn} Turn */
/** @typedef {import('./page.mjs').Page} Page */

const engine = process.env.TS_BROWSER ?? 'chromium';
const TestTimeout = { timeout: engine === 'webkit' ? 60_000 : 30_000 };
const Start = [11, 1, 7, 5, 8, 2, 9, 4, 6, 3, 10];

/**
 * A search of `number` from the program's first table, as the program reports it.
 * @param {number} number
 * @returns {Turn}
 */
function searched(number) {
  const at = Start.indexOf(number);
  const after = [...Start];
  if (at > 0) [after[at - 1], after[at]] = [after[at], after[at - 1]];
  return {
    number: 1,
    before: Start,
    read: { kind: 'number', value: number, text: String(number) },
    reported: at < 0 ? [] : [at],
    after,
    last: false,
  };
}

test(
  'a prediction is right only where the place and the exchange both are, and the verdict says what happened',
  TestTimeout,
  () => {
    /** @type {[string, number, import('../site/predict.js').Answer, boolean, string][]} */
    const cases = [
      [
        'a hit, right',
        7,
        { place: 2, exchange: 2 },
        true,
        'Right: 7 stood at position 2, so 7 and 1 exchanged places.',
      ],
      [
        'a hit, the wrong place',
        7,
        { place: 3, exchange: 3 },
        false,
        'Not this time: 7 stood at position 2, so 7 and 1 exchanged places (you said position 3). The table was 11, 1, 7, 5, 8, 2, 9, 4, 6, 3, 10.',
      ],
      [
        // The student's exchange named as its choice reads, "7 and 5".
        'a hit, the right place and the wrong exchange',
        7,
        { place: 2, exchange: 3 },
        false,
        'Not this time: 7 stood at position 2, so 7 and 1 exchanged places (you said 7 and 5 exchanged places). The table was 11, 1, 7, 5, 8, 2, 9, 4, 6, 3, 10.',
      ],
      [
        'the front, right',
        11,
        { place: 0, exchange: 'none' },
        true,
        'Right: 11 stood at position 0, the front, so nothing moved.',
      ],
      [
        'a miss, right',
        12,
        { place: 'absent', exchange: 'none' },
        true,
        'Right: 12 is not in the table, so nothing moved.',
      ],
      [
        'a miss taken for the back',
        12,
        { place: 10, exchange: 10 },
        false,
        'Not this time: 12 is not in the table, so nothing moved (you said position 10). The table was 11, 1, 7, 5, 8, 2, 9, 4, 6, 3, 10.',
      ],
    ];
    for (const [name, number, answer, right, sentence] of cases) {
      const verdict = verdictOn(searched(number), answer);
      assert.equal(verdict.right, right, name);
      assert.equal(verdict.sentence, sentence, name);
    }
  },
);

test(
  'an exercise link holds its searches or a draw with its seed; the same seed draws the same searches',
  TestTimeout,
  () => {
    assert.deepEqual(exerciseIn('#exercise=7.3.12'), {
      exercise: { searches: [7, 3, 12], seed: null },
      hash: '#exercise=7.3.12',
    });
    // A draw without a seed is given one, which the address then keeps.
    const drawn = exerciseIn('#exercise=random.5', () => 4821);
    assert.deepEqual(drawn, {
      exercise: { searches: drawSearches(4821, 5), seed: 4821 },
      hash: '#exercise=random.5.seed.4821',
    });
    assert.deepEqual(exerciseIn('#exercise=random.5.seed.4821'), { ...drawn });
    assert.notDeepEqual(drawSearches(4821, 20), drawSearches(4822, 20));
    assert.ok(drawSearches(1, 2000).every(number => number >= 1 && number <= 12));
    for (const hash of [
      '#exercise=',
      '#exercise=7.x',
      '#exercise=random.0',
      '#exercise=random.2001',
      '#exercise=random.5.seed.x',
      '#exercise=0',
    ]) {
      assert.ok(exerciseIn(hash) && 'refused' in /** @type {object} */ (exerciseIn(hash)), hash);
    }
    assert.equal(exerciseIn('#searches=7'), null);
  },
);

test("an exercise's summary counts what was missed, and its file holds every search and the score", TestTimeout, () => {
  const answered = [
    { number: 7, answer: /** @type {const} */ ({ place: 2, exchange: 2 }) },
    { number: 7, answer: /** @type {const} */ ({ place: 1, exchange: 1 }) },
    { number: 12, answer: /** @type {const} */ ({ place: 10, exchange: 10 }) },
  ].map(({ number, answer }) => ({ number, answer, verdict: verdictOn(searched(number), answer) }));
  const summary = summaryOf(answered);
  assert.equal(summary.right, 1);
  assert.deepEqual(summary.missed, { place: 2, exchange: 0, absent: 1, front: 0 });
  assert.equal(
    missedWords(summary.missed),
    'Missed: where the number stood 2 times, which two numbers exchanged places 0 times; ' +
      'among them, a number not in the table 1 time and a number at the front 0 times.',
  );
  assert.equal(missedWords(summaryOf(answered.slice(0, 1)).missed), 'Nothing missed: every search was right.');
  assert.equal(
    summaryCsv(summary, 4821),
    'search,number,answer,what happened,right\n' +
      '1,7,"position 2, 1 and 7 swap","position 2, 1 and 7 swap",yes\n' +
      '2,7,"position 1, 11 and 1 swap","position 2, 1 and 7 swap",no\n' +
      '3,12,"position 10, 3 and 10 swap",not in the table,no\n' +
      '\nscore,1,of,3\nseed,4821\n',
  );
});

test('a guess at the race is settled by the run’s total costs', TestTimeout, () => {
  /** @param {number[]} costs */
  const findings = costs =>
    /** @type {import('../site/findings-view.js').Findings} */ (
      /** @type {unknown} */ ({
        rules: ['transposition', 'move-to-front', 'frequency-count', 'start-order'].map(key => ({
          key,
          name: key.replace('-count', ' count'),
        })),
        rows: [{ kind: 'cost', label: 'cost', cells: costs.map(value => ({ text: String(value), value })) }],
      })
    );
  const race = findings([2939, 3625, 2662, 4184]);
  assert.equal(
    raceVerdict(race, 'frequency-count'),
    "You guessed frequency count, and it did have the lowest total cost: a total cost of 2,662, against transposition's 2,939 and move-to-front's 3,625.",
  );
  assert.equal(
    raceVerdict(race, 'move-to-front'),
    "You guessed move-to-front, but frequency count had the lowest total cost: move-to-front had a total cost of 3,625, against transposition's 2,939 and frequency count's 2,662.",
  );
  assert.equal(raceVerdict(race, ''), null);
  // A tie: the guess is right if it is among the lowest.
  assert.match(raceVerdict(findings([10, 10, 12, 20]), 'move-to-front') ?? '', /and it did have the lowest/);
});

const under = forTheseTests(engine);

/** @param {Page} page */
const asked = page => page.waitForFunction(() => document.getElementById('predict')?.hidden === false);
/** @param {Page} page */
const answeredOrGone = page => page.waitForFunction(() => document.getElementById('predict')?.hidden === true);
/** @type {(page: Page, selector: string) => Promise<string>} */
const text = (page, selector) => page.$eval(selector, found => found.textContent ?? '');

// The page with Predict on, in the terminal, the focus in it, at the first prompt.
async function openPredicting() {
  const opened = await open(under.browser, under.url);
  await waitForRead(opened.page, 1);
  if ((await opened.page.$eval('body', body => body.dataset.view)) !== 'terminal')
    await opened.page.click('#switch-view');
  await opened.page.click('#predict-toggle');
  await opened.page.click('#terminal');
  return opened;
}

/**
 * @param {Page} page
 * @param {string} line
 */
async function enter(page, line) {
  await page.keyboard.type(line, { delay: 10 });
  await page.keyboard.press('Enter');
}

test(
  'with Predict on, a reply waits for the answer; Check shows it, says the verdict and keeps the score',
  TestTimeout,
  async () => {
    const { page, errors } = await openPredicting();
    try {
      await enter(page, '7');
      await asked(page);
      await waitForRead(page, 2); // the program has replied: the page holds the reply back
      assert.doesNotMatch(await screen(page), /Location/, 'the reply shows before the answer');
      assert.match(await text(page, '#predict-question'), /where does 7 stand/);
      await page.click('#predict-place input[value="2"]');
      await page.click('#predict-exchange input[value="2"]');
      await page.click('#predict-check');
      await answeredOrGone(page);
      await page.waitForFunction(() => /Location/.test(document.querySelector('.xterm-rows')?.textContent ?? ''));
      assert.equal(await text(page, '#predict-verdict'), 'Right: 7 stood at position 2, so 7 and 1 exchanged places.');
      await page.waitForFunction(() => document.getElementById('predict-score')?.textContent === '1 of 1 right');
      // The typing goes back to the program.
      await enter(page, '12');
      await asked(page);
      await page.click('#predict-place input[value="10"]');
      await page.click('#predict-exchange input[value="10"]');
      await page.click('#predict-check');
      await answeredOrGone(page);
      assert.match(await text(page, '#predict-verdict'), /^Not this time: 12 is not in the table/);
      await page.waitForFunction(() => document.getElementById('predict-score')?.textContent === '1 of 2 right');
      assert.deepEqual(errors, []);
    } finally {
      await page.evaluate(() => localStorage.removeItem('transposition-search.predict'));
      await page.close();
    }
  },
);

// What the terminal shows after the same lines typed with Predict off, for comparison.
/** @param {string[]} lines */
async function shownWithout(lines) {
  const { page } = await open(under.browser, under.url);
  await waitForRead(page, 1);
  if ((await page.$eval('body', body => body.dataset.view)) !== 'terminal') await page.click('#switch-view');
  await page.click('#terminal');
  for (const [turn, line] of lines.entries()) {
    await enter(page, line);
    await waitForRead(page, turn + 2);
  }
  await page.waitForFunction(() => document.getElementById('status')?.textContent?.startsWith('Waiting'));
  const shown = await screen(page);
  await page.close();
  return shown;
}

test(
  'typing ahead, or turning Predict off, shows what is held at once, nothing lost or out of order',
  TestTimeout,
  async () => {
    const expected = await shownWithout(['7', '3 10', '5']);
    const { page, errors } = await openPredicting();
    try {
      await enter(page, '7');
      await asked(page);
      // Typed on without answering: the reply to 7 shows, then those after it.
      await page.click('#terminal');
      await enter(page, '3 10');
      await asked(page); // about 3, the 10 behind it
      await page.click('#predict-toggle');
      await answeredOrGone(page);
      await page.click('#terminal');
      await enter(page, '5');
      await waitForRead(page, 4); // one wait a line: 7, then 3 10, then 5
      await page.waitForFunction(() => document.getElementById('status')?.textContent?.startsWith('Waiting'));
      assert.equal(await screen(page), expected);
      assert.equal(await text(page, '#predict-score'), '', 'an unanswered question is scored');
      assert.deepEqual(errors, []);
    } finally {
      await page.evaluate(() => localStorage.removeItem('transposition-search.predict'));
      await page.close();
    }
  },
);

test(
  'a paste of many numbers with Predict on is shown as the program answered it, and says why',
  TestTimeout,
  async () => {
    const numbers = Array.from({ length: 30 }, (_, at) => String((at % 12) + 1));
    const expected = await shownWithout([numbers.join(' ')]);
    const { page, errors } = await openPredicting();
    try {
      await paste(page, `${numbers.join(' ')}\n`);
      await waitForRead(page, 2);
      await page.waitForFunction(() =>
        /too many to predict one by one/.test(document.getElementById('predict-verdict')?.textContent ?? ''),
      );
      await page.waitForFunction(() => document.getElementById('status')?.textContent?.startsWith('Waiting'));
      assert.equal(await page.$eval('#predict', form => /** @type {HTMLFormElement} */ (form).hidden), true);
      assert.equal(await screen(page), expected);
      assert.deepEqual(errors, []);
    } finally {
      await page.evaluate(() => localStorage.removeItem('transposition-search.predict'));
      await page.close();
    }
  },
);

test(
  'an exercise link types its searches one at a time, asks about each, and ends with a summary',
  TestTimeout,
  async () => {
    const { page, errors } = await open(under.browser, `${under.url}#exercise=7.11.12`);
    try {
      await waitForRead(page, 1);
      // Right, right, then a miss taken for the back. The next question may come within the
      // task that answered the last: what is waited for is the exercise's own progress.
      for (const [index, [place, exchange]] of /** @type {const} */ ([
        ['2', '2'],
        ['0', null],
        ['10', '10'],
      ]).entries()) {
        await page.waitForFunction(
          search => document.getElementById('exercise-progress')?.textContent === `Search ${search} of 3.`,
          {},
          index + 1,
        );
        await asked(page);
        await page.click(`#predict-place input[value="${place}"]`);
        if (exchange) await page.click(`#predict-exchange input[value="${exchange}"]`);
        await page.click('#predict-check');
      }
      await page.waitForFunction(() => document.getElementById('exercise-summary')?.hidden === false);
      assert.equal(await text(page, '#exercise-progress'), 'Done: 2 of 3 right.');
      assert.equal(
        await text(page, '#exercise-missed'),
        'Missed: where the number stood 1 time, which two numbers exchanged places 0 times; ' +
          'among them, a number not in the table 1 time and a number at the front 0 times.',
      );
      assert.deepEqual(await page.$$eval('#exercise-rows tr', rows => rows.map(row => row.textContent)), [
        '17position 2, 1 and 7 swapposition 2, 1 and 7 swapright',
        '211position 0position 0right',
        '312position 10, 3 and 10 swapnot in the tablenot this time',
      ]);
      assert.match(await page.$eval('#exercise-csv', link => /** @type {HTMLAnchorElement} */ (link).href), /^blob:/);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  },
);

// More searches than the summary's table takes in one frame: every row comes, in order.
test("a long exercise's summary holds every search, in order", TestTimeout, async () => {
  const { page, errors } = await open(under.browser, `${under.url}#exercise=random.400.seed.3`);
  try {
    await waitForRead(page, 1);
    await answerEachAsAsked(page);
    await page.waitForFunction(() => document.getElementById('exercise-rows')?.children.length === 400);
    const searches = await page.$$eval('#exercise-rows tr', rows => rows.map(row => row.cells[0].textContent));
    assert.deepEqual(
      searches,
      Array.from({ length: 400 }, (_, at) => String(at + 1)),
    );
    assert.match(await text(page, '#exercise-progress'), /^Done: \d+ of 400 right\.$/);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// The summary on a phone held upright, in normal and in large type: the page keeps to the
// screen's width and every cell of the table is on it, the verdicts too.
test("an exercise's summary fits a phone's screen, in either size of type", TestTimeout, async () => {
  for (const type of ['normal', 'large']) {
    const { page, errors } = await open(under.browser, `${under.url}#exercise=7.11.12`, Viewports.phone);
    try {
      await waitForRead(page, 1);
      if (type === 'large') {
        await page.click('#large-type');
        await page.waitForFunction(() => document.body.dataset.type === 'large');
      }
      // The longest words a row can hold: "position 10, 3 and 10 swap".
      await answerEachAsAsked(page, '10');
      await page.waitForFunction(() => document.getElementById('exercise-rows')?.children.length === 3);
      const fit = await page.evaluate(() => {
        const cells = [...document.querySelectorAll('.exercise-table th, .exercise-table td')];
        const summary = /** @type {HTMLElement} */ (document.getElementById('exercise-summary'));
        return {
          pageWidth: (document.scrollingElement ?? document.documentElement).scrollWidth,
          tableRight: Math.max(...cells.map(cell => cell.getBoundingClientRect().right)),
          // The layout's width: a phone's browser zooms out to hold what overflows, so
          // innerWidth grows with the fault.
          screenWidth: document.documentElement.clientWidth,
          // Where the table would scroll in its own box rather than show its last column.
          summaryRight: summary.getBoundingClientRect().right,
        };
      });
      assert.ok(
        fit.pageWidth <= fit.screenWidth && fit.tableRight <= fit.summaryRight + 0.5, // less a rounding
        `in ${type} type: ${JSON.stringify(fit)}`,
      );
      assert.deepEqual(errors, []);
    } finally {
      await page.evaluate(() => localStorage.removeItem('transposition-search.type'));
      await page.close();
    }
  }
});

test('a guess made before a run of the explorer is settled when it is done', TestTimeout, async () => {
  const { page, errors } = await open(under.browser, under.url);
  try {
    await waitForRead(page, 1);
    await page.$eval('#explore-guess', select => {
      /** @type {HTMLSelectElement} */ (select).value = 'move-to-front';
    });
    // A short run, as a class's first try might be: the guess is settled the same way.
    await page.$eval('#explorer [name=runs]', field => {
      /** @type {HTMLInputElement} */ (field).value = '200';
    });
    await page.click('#explorer button[type=submit]');
    await page.waitForFunction(() => document.getElementById('explore-guess-verdict')?.textContent, {
      timeout: 25_000,
    });
    assert.match(
      await text(page, '#explore-guess-verdict'),
      /^You guessed move-to-front, but frequency count had the lowest total cost: move-to-front had a total cost of at most 1\.\d{3} times the best possible on average, against transposition's at most 1\.\d{3} times the best possible and frequency count's at most 1\.\d{3} times the best possible\.$/,
    );
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
