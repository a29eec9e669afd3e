// The explorer's panel in Chromium, used as a teacher uses it: runs set in the panel give
// the native tool's figures byte for byte, links carry the settings and are checked as the
// command line checks them, and the class's typed searches replay under every rule.
// Run directly (node explorer.test.mjs); TS_NATIVE_EXPLORER is the native tool to compare.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';
import { forTheseTests, fromEnvironment, open, waitForRead } from './page.mjs';

/** @typedef {import('./page.mjs').Page} Page */
/** @typedef {import('../site/findings-view.js').FindingsCell} FindingsCell */
/** @typedef {import('../site/findings-view.js').Findings} Findings */
import { figuresOf, finished, nativeRun, OtherNamesOfCost, shownFigures } from './panel.mjs';
import { scratchFolder } from './scratch.mjs';

const RunTimeout = { timeout: 30_000 };
// The tests that hold the page to the native tool's figures need it built; the others run
// without it. Where every test is expected to run (TS_EVERY_TEST, as the test command
// sets), its absence is a failure, not a skip.
const native = process.env.TS_NATIVE_EXPLORER;
const noNative = !native || !fs.existsSync(native);
if (noNative && process.env.TS_EVERY_TEST) throw new Error(`no native explorer at ${native} to compare with`);
const NeedsNative = {
  ...RunTimeout,
  skip: noNative && `no native explorer at ${native} to compare with (cmake --build --preset default)`,
};

const under = forTheseTests('chromium');

// Downloads the CSV as a user would, by its link, and reads the file.
/** @param {Page} page */
async function pageCsv(page) {
  const folder = scratchFolder('ts-download-');
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.click('#explore-csv');
  const file = path.join(folder, 'transposition-explore.csv');
  for (let waited = 0; !fs.existsSync(file); waited += 50) {
    assert.ok(waited < 20_000, 'the CSV was not downloaded');
    await new Promise(resolve => setTimeout(resolve, 50));
  }
  return fs.readFileSync(file, 'utf8');
}
/** @type {(page: Page, id: string) => Promise<string>} */
const shownText = (page, id) => page.$eval(`#${id}`, element => element.textContent ?? '');

test('the default run through the panel gives the native CSV, and the page stays responsive', NeedsNative, async () => {
  const { page, errors } = await open(under.browser, under.url);
  // Long tasks while the simulation runs: from Run until the results arrive, not the
  // drawing of the results after it.
  await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver(list => {
      for (const entry of list.getEntries()) window.longTasks.push(entry);
    }).observe({ type: 'longtask' });
  });
  await waitForRead(page, 1); // the terminal's program is up: its start is no part of the run
  await page.evaluate(() => {
    window.runAt = performance.now();
    const form = /** @type {HTMLFormElement} */ (document.getElementById('explorer'));
    new MutationObserver(() => {
      if (form.dataset.state === 'done') window.doneAt ??= performance.now();
    }).observe(form, { attributeFilter: ['data-state'] });
  });
  await page.click('#explorer button[type=submit]');
  assert.equal(await finished(page), 'done');
  const settings = new URLSearchParams(new URL(page.url()).search);
  const args = [...settings].flatMap(([name, value]) => [`--${name}`, value]);
  assert.deepEqual(args, [
    '--pattern',
    'zipf',
    '--exponent',
    '1',
    '--compare',
    'usual',
    '--size',
    '11',
    '--accesses',
    '1000',
    '--runs',
    '10000',
    '--seed',
    '20261215',
  ]);
  assert.equal(await pageCsv(page), nativeRun(args).csv);
  assert.deepEqual(await shownFigures(page, 'explore-table'), figuresOf(nativeRun(args)));
  // The computation on the page's thread would be one task of about the whole run. A
  // machine busy with other work stretches every task, the page's small ones too, so the
  // bound is a share of the run rather than a time.
  const { longest, run } = await page.evaluate(() => ({
    longest: Math.max(
      0,
      ...window.longTasks
        .filter(task => task.startTime >= window.runAt && task.startTime < window.doneAt)
        .map(task => task.duration),
    ),
    run: window.doneAt - window.runAt,
  }));
  assert.ok(longest < run / 4, `a task of ${longest} ms on the page's thread, in a run of ${run} ms`);
  // A row's label leads to what it means: in sight, with the focus, the address unchanged.
  const address = page.url();
  const link = await page.$('#explore-table tbody th a');
  assert.ok(link, "no row's label leads to its meaning");
  await link.click();
  await page.waitForFunction(() => document.activeElement?.tagName === 'DD');
  const meaning = await page.evaluate(() => {
    const box = /** @type {Element} */ (document.activeElement).getBoundingClientRect();
    return { inSight: box.top >= 0 && box.bottom <= innerHeight, described: document.activeElement?.id };
  });
  assert.ok(meaning.inSight, 'the meaning is out of sight');
  assert.equal(
    await page.$eval('#explore-table tbody th a', a => a.closest('th')?.getAttribute('aria-describedby')),
    meaning.described,
  );
  assert.equal(page.url(), address);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a phases run set in the panel gives the native CSV, and its link opens the same run', NeedsNative, async () => {
  const { page, errors } = await open(under.browser, under.url);
  await page.select('#explorer select[name=pattern]', 'phases');
  assert.equal(await page.$eval('#explorer input[name=exponent]', input => input.closest('label')?.hidden), true);
  for (const [name, value] of [
    ['working-set', '4'],
    ['phase-length', '50'],
    ['runs', '2000'],
  ]) {
    await page.$eval(`#explorer input[name=${name}]`, (input, text) => (input.value = text), value);
  }
  await page.click('#explorer button[type=submit]');
  assert.equal(await finished(page), 'done');
  const csv = await pageCsv(page);
  const native = nativeRun([
    '--pattern',
    'phases',
    '--working-set',
    '4',
    '--phase-length',
    '50',
    '--size',
    '11',
    '--runs',
    '2000',
    '--accesses',
    '1000',
    '--seed',
    '20261215',
  ]);
  assert.equal(csv, native.csv);
  assert.deepEqual(await shownFigures(page, 'explore-table'), figuresOf(native));
  const shared = await open(under.browser, page.url());
  assert.equal(await finished(shared.page), 'done');
  assert.equal(await pageCsv(shared.page), csv);
  assert.equal(await shared.page.$eval('#explorer select[name=pattern]', select => select.value), 'phases');
  assert.deepEqual([...errors, ...shared.errors], []);
  await shared.page.close();
  await page.close();
});

test(
  'the panel prepares its computation once in view, and a run made meanwhile keeps its own figures',
  NeedsNative,
  async () => {
    const { page, errors } = await open(under.browser, under.url);
    await page.evaluate(() => /** @type {HTMLElement} */ (document.getElementById('explorer')).scrollIntoView());
    await page.waitForFunction(
      () => /** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.warmUp === 'running',
    );
    for (const [name, value] of [
      ['runs', '300'],
      ['accesses', '100'],
    ]) {
      await page.$eval(`#explorer input[name=${name}]`, (input, text) => (input.value = text), value);
    }
    await page.click('#explorer button[type=submit]');
    assert.equal(await finished(page), 'done');
    // The preparation ends unseen: the panel still shows the teacher's run, not its own.
    await page.waitForFunction(
      () => /** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.warmUp === 'done',
    );
    const native = nativeRun([
      '--pattern',
      'zipf',
      '--exponent',
      '1',
      '--size',
      '11',
      '--runs',
      '300',
      '--accesses',
      '100',
      '--seed',
      '20261215',
    ]);
    assert.equal(await pageCsv(page), native.csv);
    assert.deepEqual(await shownFigures(page, 'explore-table'), figuresOf(native));
    assert.equal(await shownText(page, 'explore-status'), 'Done.');
    assert.deepEqual(errors, []);
    await page.close();
  },
);

// Links the command line would refuse too, each refused in the page's words: the field's
// label and what it takes; the menu left on a pattern it has.
const RefusedLinks = [
  ['?pattern=uniform&exponent=2', 'How strongly small numbers are favoured (s): only with Pattern zipf'],
  ['?exponent=', 'How strongly small numbers are favoured (s): a number from 0 to 20, not ""'],
  ['?exponent=nan', 'How strongly small numbers are favoured (s): a number from 0 to 20, not "nan"'],
  ['?seed=0x10', 'Random start (seed): a whole number from 0 to 18446744073709551615, not "0x10"'],
  ['?seed=-1', 'Random start (seed): a whole number from 0 to 18446744073709551615, not "-1"'],
  ['?pattern=phases&working-set=20', 'Numbers searched in each phase: 20 is more than the 11 numbers in the table'],
  ['?pattern=bogus', 'Pattern: zipf, uniform, geometric, phases, alternate or adversary, not "bogus"'],
  ['?x-axis=lin', 'How the chart spreads the searches: log or linear, not "lin"'],
  ['?against=timestamp', 'The rule to make pay: only with Pattern adversary'],
  [
    '?pattern=adversary&against=bit',
    'The rule to make pay: transposition, move-to-front, frequency-count or timestamp, not "bit"',
  ],
  ['?compare=every', 'Rules compared: usual or all, not "every"'],
];

test("a refused link gets the page's words, and nothing is computed", RunTimeout, async () => {
  for (const [link, words] of RefusedLinks) {
    const { page, errors } = await open(under.browser, under.url + link);
    assert.equal(await finished(page), 'refused', link);
    assert.equal(await shownText(page, 'explore-status'), words, link);
    assert.equal(await shownText(page, 'explore-table'), '', link);
    const pattern = new URLSearchParams(link).get('pattern');
    assert.equal(
      await page.$eval('#explorer select[name=pattern]', select => select.value),
      pattern === 'bogus' ? 'zipf' : (pattern ?? 'zipf'),
      link,
    );
    assert.deepEqual(errors, [], link);
    await page.close();
  }
});

// The form and the links hold to the explorer's own list of settings, which the
// computation prints: the same settings, labels, ranges, defaults, words and patterns.
test("the form and the links are the explorer's list of settings", RunTimeout, async () => {
  const { runCommand } = /** @type {typeof import('../site/wasi-host.js')} */ (
    await import(pathToFileURL(path.resolve(fromEnvironment('TS_SITE'), 'wasi-host.js')).href)
  );
  const module = await WebAssembly.compile(
    fs.readFileSync(path.join(fromEnvironment('TS_SITE'), 'transposition-explore.wasm')),
  );
  /** @type {Buffer[]} */
  const printed = [];
  const status = await runCommand(module, {
    args: ['--settings'],
    input: { ready: () => true, read: () => new Uint8Array(0), waitUntilReady: async () => {} },
    write: (/** @type {number} */ descriptor, /** @type {Uint8Array} */ bytes) => (
      descriptor === 1 && printed.push(Buffer.from(bytes)),
      0
    ),
    isTerminal: () => false,
    name: 'transposition-explore',
  });
  assert.equal(status, 0);
  /** @type {{ name: string, page: string, patterns?: string[], label: string, hint: string, default: string, min: number, max: number, whole: boolean, words: string[] }[]} */
  const settings = JSON.parse(Buffer.concat(printed).toString());
  const onPage = settings.filter(setting => setting.page === 'field');
  /** @type {<T extends { name: string }>(list: T[]) => T[]} */
  const byName = list => [...list].sort((one, other) => one.name.localeCompare(other.name));

  const { page, errors } = await open(under.browser, under.url);
  const fields = await page.$$eval('#explorer input, #explorer select', controls =>
    controls.map(control => {
      const field = /** @type {HTMLInputElement & HTMLSelectElement} */ (control);
      return {
        name: field.name,
        label: field.closest('label')?.firstChild?.textContent?.trim(),
        hint: document.getElementById(field.getAttribute('aria-describedby') ?? '')?.textContent,
        value: field.value,
        min: field.min === undefined ? undefined : Number(field.min),
        max: field.max === undefined ? undefined : Number(field.max),
        step: field.step,
        words: field.options ? [...field.options].map(option => option.value).filter(Boolean) : [],
      };
    }),
  );
  assert.deepEqual(
    byName(fields),
    byName(onPage).map(setting => ({
      name: setting.name,
      label: setting.label,
      hint: setting.hint,
      value: setting.default,
      // A menu has no range: what comes back from the page leaves it out.
      ...(setting.words.length ? {} : { min: setting.min, max: setting.max, step: setting.whole ? '' : 'any' }),
      words: setting.words,
    })),
  );
  // Each pattern shows the settings the list gives it, and those of every pattern.
  for (const pattern of onPage.find(setting => setting.name === 'pattern')?.words ?? []) {
    await page.select('#explorer select[name=pattern]', pattern);
    const names = await page.$$eval('#explorer label:not([hidden]) :is(input, select)', controls =>
      controls.map(control => /** @type {HTMLInputElement} */ (control).name).sort(),
    );
    const belonging = onPage.filter(({ patterns }) => !patterns || patterns.includes(pattern));
    assert.deepEqual(names, belonging.map(({ name }) => name).sort(), pattern);
  }
  // A link may hold the time axis, which the form has.
  const linked = await open(under.browser, `${under.url}?pattern=alternate&x-axis=log`);
  assert.equal(await finished(linked.page), 'done');
  assert.equal(await linked.page.$eval('#explorer select[name=x-axis]', select => select.value), 'log');
  // Its choices in a teacher's words, each with the word a link holds.
  assert.deepEqual(
    await linked.page.$$eval('#explorer select[name=x-axis] option', options =>
      options.map(option => option.textContent),
    ),
    ['whichever suits the pattern', 'the first searches spread out (log)', 'every stretch of searches alike (linear)'],
  );
  assert.deepEqual([...errors, ...linked.errors], []);
  await linked.page.close();
  await page.close();
});

// A list of settings the form cannot be drawn from is refused whole, never drawn in part;
// the list the page ships with is drawn whole. The page then says so and offers no Run.
test('a list of settings the form cannot be drawn from is refused', RunTimeout, async () => {
  /** @param {string} file */
  const fromSite = file => import(pathToFileURL(path.resolve(fromEnvironment('TS_SITE'), file)).href);
  const { formFields } = /** @type {typeof import('../site/explorer-form.js')} */ (await fromSite('explorer-form.js'));
  const shipped = /** @type {Record<string, unknown>[]} */ ((await fromSite('settings.js')).default);
  assert.deepEqual(
    formFields(shipped)?.map(({ name }) => name),
    shipped.filter(({ page }) => page === 'field').map(({ name }) => name),
  );
  const pattern = shipped.find(({ name }) => name === 'pattern');
  const size = shipped.find(({ name }) => name === 'size');
  /** @type {[string, unknown][]} */
  const unreadable = [
    ['nothing', null],
    ['not a list', { pattern }],
    ['no fields', []],
    ['a field that is not a setting', [pattern, 'size']],
    ['a label that is not words', [{ ...pattern, label: 7 }, size]],
    ['a menu whose words are not a list', [{ ...pattern, words: 'zipf' }, size]],
    ['no pattern menu', [{ ...pattern, words: [] }, size]],
    ['no pattern among the fields', [{ ...pattern, page: 'no' }, size]],
    ['a number field without its range', [pattern, { ...size, min: '2' }]],
    ['a range upside down', [pattern, { ...size, min: 1000, max: 2 }]],
    ['patterns that are not a list', [pattern, { ...size, patterns: 'zipf' }]],
  ];
  for (const [why, list] of unreadable) assert.equal(formFields(list), null, why);
});

// Every choice of the shipped list's menus, the patterns among them, is said in a
// teacher's words: a word the computation gains or renames is not left to show as it is.
test("every menu's choice is said in a teacher's words", RunTimeout, async () => {
  /** @param {string} file */
  const fromSite = file => import(pathToFileURL(path.resolve(fromEnvironment('TS_SITE'), file)).href);
  const { choiceWords } = /** @type {typeof import('../site/explorer-form.js')} */ (await fromSite('explorer-form.js'));
  const shipped = /** @type {{ page: string, words: string[] }[]} */ ((await fromSite('settings.js')).default);
  const menus = shipped.filter(({ page, words }) => page === 'field' && words.length);
  assert.ok(menus.length, 'the list has no menus');
  // A rule is said by its name, as the reports name it; every other choice has words of its own.
  const { rules } = /** @type {{ rules: { key: string, name: string }[] }} */ (await fromSite('settings.js'));
  for (const word of menus.flatMap(({ words }) => words)) {
    const rule = rules.find(({ key }) => key === word);
    if (rule) assert.equal(choiceWords(word), rule.name, word);
    else assert.notEqual(choiceWords(word), word, word);
  }
});

// Data the page does not know as findings is not drawn at all, rather than guessed at;
// the findings it knows are drawn in a teacher's words, each row's figures from its data.
test('findings are drawn from their data, in words, and nothing else is', RunTimeout, async () => {
  const { drawnFindings } = /** @type {typeof import('../site/findings-view.js')} */ (
    await import(pathToFileURL(path.resolve(fromEnvironment('TS_SITE'), 'findings-view.js')).href)
  );
  for (const data of [null, 'text', {}, { format: 'transposition-explore findings', version: 2 }]) {
    assert.equal(drawnFindings(data), null, JSON.stringify(data));
  }
  /** @type {(text: string, figures: Omit<FindingsCell, 'text'>) => FindingsCell} */
  const cell = (text, figures) => ({ text, ...figures });
  /** @type {Findings} */
  const found = {
    format: 'transposition-explore findings',
    version: 1,
    title: 'not shown',
    searched: 'what was searched, in words',
    settings: { pattern: 'zipf', exponent: 1.5, size: 20, accesses: 1000, runs: 200 },
    row_header: 'accesses',
    rules: /** @type {const} */ (['transposition', 'move-to-front']).map(name => ({ key: name, name })),
    rows: [
      {
        kind: 'checkpoint',
        label: '10',
        search: 10,
        cells: [cell('2.000', { value: 2 }), cell('3.000', { value: 3 })],
      },
      {
        kind: 'exact',
        label: 'exact',
        cells: [cell('not computed', { none: 'not-computed' }), cell('2.643 (limit)', { value: 2.6425, limit: true })],
      },
      {
        kind: 'overwork',
        label: 'overwork',
        cells: [cell('17.320 ± 0.448', { value: 17.3202, half_width: 0.4481 }), cell('0.000', { value: 0 })],
      },
      {
        kind: 'settled',
        label: 'settled',
        cells: [cell('not yet', { settled: false }), cell('yes', { settled: true })],
      },
      {
        kind: 'cost',
        label: 'cost',
        cells: [cell('4184', { value: 4184 }), cell('2643', { value: 2643 })],
      },
      {
        kind: 'ratio',
        label: 'ratio',
        cells: [
          cell('≤ 1.318 ± 0.000', { value: 1.3181, half_width: 0.0002, at_most: true }),
          cell('none', { none: 'starts-in-order' }),
        ],
      },
      {
        kind: 'proven',
        label: 'proven',
        cells: [cell('no ceiling', { none: 'no-ceiling' }), cell('never above 2', { value: 2 })],
      },
    ],
    notes: [],
    warnings: [],
    best_possible: { kind: 'per-run-lower-bound', how: 'pairwise-lower-bound' },
  };
  const drawn = drawnFindings(found);
  assert.ok(drawn, 'the findings are drawn');
  assert.deepEqual(
    drawn.rows.map(({ head, cells }) => [head.header, ...cells]),
    [
      ['search\u00a010', '2.000', '3.000'],
      ['Worked out exactly', 'too slow to work out', '2.643'],
      ['Extra cost on the way', '17.320 ± 0.448', '0.000'],
      ['Settled by the end?', 'not yet', 'yes'],
      ['Total cost', '4,184', '2,643'],
      ['Compared with the best possible', 'at most 1.318', 'does not apply'],
      ['What is proven', 'no ceiling', 'never above 2'],
    ],
  );
  assert.deepEqual(
    drawn.explained.map(({ term }) => term),
    [
      'Worked out exactly',
      'Extra cost on the way',
      'Settled by the end?',
      'Total cost',
      'Compared with the best possible',
      'What is proven',
    ],
  );
  // Who proved each ceiling, from the explorer's own list of its rules.
  assert.match(
    drawn.explained.at(-1)?.text ?? '',
    /Proved by: transposition, Sleator and Tarjan, [^;]+; move-to-front, Sleator and Tarjan, [^;]+\.$/,
  );
  assert.match(drawn.title, /over 200 runs of 1,000 searches; 20 numbers in the table, what was searched, in words$/);
  // What ± and "at most" mean is said by the table, before the rows that show them.
  assert.deepEqual(
    drawn.key.map(line => line.split(':')[0]),
    ['A figure with ± after it is an average and how sure it is', '“At most” before a figure'],
  );
  // Where the best possible is only bounded, why is said as it is: the work too long, the
  // shortcut shown impossible, or the shortcut not found in the time it has.
  for (const [why, said] of /** @type {const} */ ([
    ['not-sought', /would take too long for this many searches/],
    ['bound-unreachable', /was tried every way and cannot work for these searches/],
    ['search-stopped', /was not found in the time it is given, though it may exist/],
  ])) {
    const bounded = drawnFindings({
      ...found,
      best_possible: { kind: 'bounds', lower: 11, upper: 12, upper_by: 'move-to-front', why },
    });
    const ratio = bounded?.explained.find(({ term }) => term === 'Compared with the best possible');
    assert.match(ratio?.text ?? '', /lies between 11 and 12, because /, why);
    assert.match(ratio?.text ?? '', said, why);
  }
});

// The page calls the measure it compares the rules by one thing, cost, wherever it shows
// it: a replay's table, the trace with the best possible's way and without, and what each
// explains. None of the names it once had beside cost is left, and cost is said once
// where it is shown: what a search costs, and how a number not in the table counts.
test('the table and the trace name one measure, cost, and say what it is', RunTimeout, async () => {
  const { drawnFindings } = /** @type {typeof import('../site/findings-view.js')} */ (
    await import(pathToFileURL(path.resolve(fromEnvironment('TS_SITE'), 'findings-view.js')).href)
  );
  /** @param {number} value */
  const figure = value => ({ text: String(value), value });
  /** @type {Findings} */
  const replay = {
    format: 'transposition-explore findings',
    version: 1,
    title: 'not shown',
    searched: 'replaying the searches typed on this page (2 searches)',
    settings: { replay: { source: 'typed', numbers_read: 2, ended_at_zero: false }, size: 11, accesses: 2, runs: 1 },
    row_header: 'access',
    rules: /** @type {const} */ (['transposition', 'move-to-front']).map(name => ({ key: name, name })),
    warnings: [],
    best_possible: { kind: 'exact', value: 2, how: 'agreeing-pairs' },
  };
  /** @type {Findings['rows']} */
  const rows = [
    { kind: 'long-run', label: 'long run', cells: [figure(1), figure(0)] },
    { kind: 'cost', label: 'cost', cells: [figure(3), figure(2)] },
    { kind: 'ratio', label: 'ratio', cells: [figure(1.5), figure(1)] },
  ];
  /** @type {(withBest: boolean) => Findings['trace']} */
  const trace = withBest =>
    [
      [1, 2, 2],
      [2, 1, 3],
    ].map(([search, position, total]) => ({
      search,
      number: 7,
      rules: [
        { position, total },
        { position: 0, total: 2 },
      ],
      ...(withBest ? { best_possible: { position: 0, total: 2, arrangement: [7, 11, 1] } } : {}),
    }));
  /** @type {Findings['best_possible']} */
  const bounded = { kind: 'bounds', lower: 1, upper: 3, why: 'not-sought' };
  // Each case with the columns of the trace it shows: a cost and a cost so far under each
  // rule, and under the best possible where its way is shown.
  /** @type {{ name: string, data: Findings, costColumns?: number }[]} */
  const cases = [
    { name: "a replay's table", data: { ...replay, rows } },
    { name: 'the trace with the best possible', data: { ...replay, trace: trace(true) }, costColumns: 3 },
    { name: 'the trace without it', data: { ...replay, best_possible: bounded, trace: trace(false) }, costColumns: 2 },
  ];
  for (const { name, data, costColumns } of cases) {
    const drawn = drawnFindings(data);
    assert.ok(drawn, name);
    const words = [
      drawn.title,
      ...drawn.header.flat().map(cell => cell?.text ?? ''),
      ...drawn.rows.map(({ head }) => head.header),
      ...drawn.explained.flatMap(({ term, text }) => [term, text]),
      ...drawn.notes,
    ];
    for (const text of words) assert.doesNotMatch(text, OtherNamesOfCost, `${name}: ${text}`);
    // A replay's searches are what was typed: how a number not in the table counts is said.
    assert.ok(
      words.some(text => /number not in the table is left out/.test(text)),
      name,
    );
    if (costColumns) {
      assert.deepEqual(
        drawn.header[1].flatMap(cell => (cell ? [cell.text] : [])),
        Array.from({ length: costColumns }, () => ['cost', 'cost so far']).flat(),
        name,
      );
      assert.match(drawn.notes[0], /^Cost: .*position.*Cost so far: /, name);
    } else {
      const cost = drawn.explained.find(({ term }) => term === 'Total cost');
      assert.ok(cost, `${name}: the cost row is not explained`);
      assert.match(cost.text, /position .*0 = at the front/, name);
    }
  }
});

// Links whose value a field cannot hold: the field keeps its default, the browser is given
// nothing to warn of, and the page says which setting of the link it did not understand.
const UnreadableLinks = [
  ['?size=abc', 'size', '11', 'Numbers in the table: a whole number from 2 to 1000, not "abc"'],
  [
    '?exponent=1e999',
    'exponent',
    '1',
    'How strongly small numbers are favoured (s): a number from 0 to 20, not "1e999"',
  ],
  ['?runs=10%2C000', 'runs', '10000', 'Runs: a whole number from 1 to 10000000, not "10,000"'],
  ['?seed=0x10', 'seed', '20261215', 'Random start (seed): a whole number from 0 to 18446744073709551615, not "0x10"'],
];

test(
  "a link's value that a field cannot hold is left out of it, and the page names the setting",
  RunTimeout,
  async () => {
    for (const [link, name, kept, words] of UnreadableLinks) {
      const { page, errors, warnings } = await open(under.browser, under.url + link);
      assert.equal(await finished(page), 'refused', link);
      assert.deepEqual({ errors, warnings }, { errors: [], warnings: [] }, link);
      assert.equal(await shownText(page, 'explore-status'), words, link);
      assert.equal(
        await page.$eval(`#explorer [name=${name}]`, field => /** @type {HTMLInputElement} */ (field).value),
        kept,
        link,
      );
      await page.close();
    }
  },
);

// Links anyone could send: each refused with a message on the page, and no script run.
const HostileLinks = [
  '?pattern=%3Cscript%3Ewindow.hacked%3D1%3C%2Fscript%3E',
  '?size=1000000000',
  '?runs=abc',
  '?exponent=1e999',
  '?size=11&size=12',
  '?%3Cimg%20src%3Dx%20onerror%3Dwindow.hacked%3D1%3E=1',
];

test('hostile links are refused with a message, and no script runs', RunTimeout, async () => {
  for (const link of HostileLinks) {
    const { page, errors } = await open(under.browser, under.url + link);
    page.on('dialog', () => assert.fail(`${link}: a dialog opened`));
    assert.equal(await finished(page), 'refused', link);
    assert.ok((await shownText(page, 'explore-status')).length > 0, link);
    assert.equal(await shownText(page, 'explore-table'), '', link);
    assert.equal(await page.evaluate(() => Reflect.get(window, 'hacked')), undefined, link);
    // The policy would stop a script run from markup; that the markup never became markup
    // is what shows no link reaches the page as HTML: text keeps its "<" escaped.
    const markup = await page.evaluate(() => document.documentElement.innerHTML);
    assert.ok(!/<script>window\.hacked|<img src="x"/.test(markup), `${link}: the link's markup is in the page`);
    assert.equal(await page.$$eval('img', images => images.filter(image => !image.hidden).length), 0, link);
    assert.deepEqual(errors, [], link);
    await page.close();
  }
});

// Whatever fails in a run ends it as failed, with its message: the panel never waits for
// ever at "Running…".
test('a run whose computation throws ends as failed, with its message', RunTimeout, async () => {
  const { page } = await open(under.browser, `${under.url}`);
  await waitForRead(page, 1);
  // The computation handed a broken program: the worker's run throws.
  await page.evaluate(() => {
    const post = Worker.prototype.postMessage;
    /** @this {Worker} @param {object} message */
    Worker.prototype.postMessage = function (message) {
      return post.call(this, { ...message, module: null });
    };
  });
  await page.click('#explorer button[type=submit]');
  assert.equal(await finished(page), 'failed');
  assert.match(await shownText(page, 'explore-status'), /^The computation failed: \w*Error: /);
  await page.close();
});

// A long run says how long it has left beside its progress bar, and Cancel ends it.
test('a long run tells the time it has left, and Cancel ends it', RunTimeout, async () => {
  // A run this long waits for Run when a link opens it.
  const { page, errors } = await open(under.browser, `${under.url}?runs=1000000&accesses=1000`);
  await page.waitForFunction(
    () => /** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.state === 'held',
  );
  await page.click('#explorer button[type=submit]');
  await page.waitForFunction(
    () =>
      /^about \d+ (?:s|min) left$/.test(
        /** @type {HTMLElement} */ (document.getElementById('explore-estimate')).textContent,
      ),
    { timeout: 20_000 },
  );
  // From the keyboard: Cancel goes with the run, and the focus goes to Run beside it.
  await page.focus('#explore-cancel');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.state), 'cancelled');
  assert.equal(await page.$eval('#explore-estimate', estimate => estimate.textContent), '');
  assert.equal(
    await page.evaluate(() => document.activeElement === document.querySelector('#explorer button[type=submit]')),
    true,
    'the focus is not on Run after Cancel',
  );
  assert.deepEqual(errors, []);
  await page.close();
});

// A run is shared among as many workers as the device reports cores: every one of them
// stops at Cancel, and a run made afresh on them (its 118 blocks of runs, more than one
// round of them, not shared evenly among 3) gives the native figures; a device that
// reports one core runs on one worker.
for (const cores of [1, 3]) {
  test(
    `a device reporting ${cores} ${cores === 1 ? 'core' : 'cores'}: Cancel stops every worker, and a run afresh gives the native CSV`,
    NeedsNative,
    async () => {
      const page = await under.browser.newPage();
      await page.setViewport({ width: 1280, height: 900 });
      await page.evaluateOnNewDocument(reported => {
        Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => reported });
        // Every worker the page makes, the arguments of the last run it was sent, and
        // whether it was stopped: the panel's warm-up and the cost line have workers too.
        const Made = Worker;
        /** @type {{ ended: boolean, args: string[] }[]} */
        const made = [];
        Object.assign(window, { made });
        window.Worker = class extends Made {
          /** @param {ConstructorParameters<typeof Worker>} args */
          constructor(...args) {
            super(...args);
            this.ended = false;
            /** @type {string[]} */
            this.args = [];
            made.push(this);
          }
          /** @param {{ args?: string[] }} message @param {any} [options] */
          postMessage(message, options) {
            this.args = message?.args ?? this.args;
            super.postMessage(message, options);
          }
          terminate() {
            this.ended = true;
            super.terminate();
          }
        };
      }, cores);
      /** @type {string[]} */
      const errors = [];
      page.on('pageerror', error => errors.push(error instanceof Error ? error.message : String(error)));
      // A run this long waits for Run when a link opens it.
      await page.goto(`${under.url}?runs=1000000&accesses=1000`);
      await page.waitForFunction(
        () => /** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.state === 'held',
      );
      await page.click('#explorer button[type=submit]');
      await page.waitForFunction(() => Number(document.querySelector('#explore-progress')?.getAttribute('value')) > 0, {
        timeout: 20_000,
      });
      // The run's workers: those sent its million runs.
      const ours = () =>
        page.evaluate(() => window.made.filter(worker => worker.args.includes('1000000')).map(worker => worker.ended));
      assert.deepEqual(await ours(), new Array(cores).fill(false), 'workers running the run');
      await page.click('#explore-cancel');
      assert.equal(
        await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.state),
        'cancelled',
      );
      assert.deepEqual(await ours(), new Array(cores).fill(true), 'a worker left running after Cancel');
      await page.$eval('#explorer [name=runs]', field => {
        /** @type {HTMLInputElement} */ (field).value = '30000';
      });
      await page.$eval('#explorer [name=accesses]', field => {
        /** @type {HTMLInputElement} */ (field).value = '100';
      });
      await page.click('#explorer button[type=submit]');
      assert.equal(await finished(page), 'done');
      assert.equal(
        await page.$eval('#explorer', form => /** @type {HTMLElement} */ (form).dataset.workers),
        String(cores),
      );
      const args = [...new URLSearchParams(new URL(page.url()).search)].flatMap(([name, value]) => [
        `--${name}`,
        value,
      ]);
      assert.ok(args.includes('30000') && args.includes('100'), args.join(' '));
      assert.equal(await pageCsv(page), nativeRun(args).csv);
      assert.deepEqual(errors, []);
      await page.close();
    },
  );
}

// A link that asks for a long run shows it, says how long it would take, and waits for
// Run; the default run and small ones start by themselves (the tests above open them).
test('a link to a long run waits for Run, saying how long it would take', RunTimeout, async () => {
  const { page, errors } = await open(under.browser, `${under.url}?runs=10000000&accesses=100000000`);
  await page.waitForFunction(
    () => /** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.state !== 'idle',
  );
  assert.equal(await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.state), 'held');
  assert.match(
    await shownText(page, 'explore-status'),
    /^This run is long: it would take about [\d,]+ years on a typical computer/,
  );
  assert.equal(await page.$eval('#explorer input[name=runs]', input => input.value), '10000000');
  assert.equal(
    await page.$eval('#explore-progress', progress => /** @type {HTMLProgressElement} */ (progress).value),
    0,
  );
  await page.click('#explorer button[type=submit]');
  assert.match(
    (await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.state)) ?? '',
    /^(?:preparing|running)$/,
  );
  await page.waitForFunction(
    () => /** @type {HTMLElement} */ (document.getElementById('explorer')).dataset.state === 'running',
  );
  await page.click('#explore-cancel');
  assert.deepEqual(errors, []);
  await page.close();
});

test('settings changed in the panel say how long their run would take', RunTimeout, async () => {
  const { page, errors } = await open(under.browser, under.url);
  assert.equal(await shownText(page, 'explore-estimate'), '');
  for (const [runs, said] of /** @type {[string, RegExp][]} */ ([
    ['10000000', /^A run of these settings would take about \d+ (?:minutes|hours)\.$/],
    ['100', /^$/],
  ])) {
    await page.click('#explorer input[name=runs]', { clickCount: 3 });
    await page.keyboard.type(runs);
    assert.match(await shownText(page, 'explore-estimate'), said, runs);
  }
  assert.equal(await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.state), 'idle');
  const { aboutTime, estimatedSeconds, LinkRunsUnasked } = /** @type {typeof import('../site/explorer-time.js')} */ (
    await import(pathToFileURL(path.resolve(fromEnvironment('TS_SITE'), 'explorer-time.js')).href)
  );
  // The default run, and five times as many runs, start by themselves.
  for (const small of /** @type {[string, string][][]} */ ([[], [['runs', '50000']]]))
    assert.ok(estimatedSeconds(small) < LinkRunsUnasked, String(small));
  // A setting left out is taken at the explorer's default; a pattern that has no runs to
  // average makes one.
  const shipped = /** @type {{ name: string, page: string, default: string }[]} */ (
    (await import(pathToFileURL(path.resolve(fromEnvironment('TS_SITE'), 'settings.js')).href)).default
  );
  /** @type {[string, string][]} */
  const defaults = shipped.filter(setting => setting.page === 'field').map(setting => [setting.name, setting.default]);
  /** @type {[string, [string, string][], [string, string][]][]} */
  const Alike = [
    ['nothing set, and every field at its default', [], defaults],
    [
      'the alternate pattern, and it with one run',
      [['pattern', 'alternate']],
      [
        ['pattern', 'alternate'],
        ['runs', '1'],
      ],
    ],
  ];
  for (const [why, left, right] of Alike) assert.equal(estimatedSeconds(left), estimatedSeconds(right), why);
  // Every rule compared takes about twice the usual five's time, and is told so.
  assert.ok(estimatedSeconds([['compare', 'all']]) >= 1.9 * estimatedSeconds([]), 'all rules take no longer');
  /** @type {[number, string][]} */
  const Words = [
    [0.2, 'about 1 second'],
    [40, 'about 40 seconds'],
    [150, 'about 3 minutes'],
    [3 * 3600, 'about 3 hours'],
    [4e8, 'about 13 years'],
  ];
  for (const [seconds, words] of Words) assert.equal(aboutTime(seconds), words);
  assert.deepEqual(errors, []);
  await page.close();
});

// At a projector, in large type, the chart's smallest type is drawn no smaller than the
// page's text in large type; where the screen is narrower the chart slides sideways.
test("in large type the chart's type is as large as the page's text", RunTimeout, async () => {
  const { page, errors } = await open(under.browser, `${under.url}?runs=200&accesses=100`);
  assert.equal(await finished(page), 'done');
  // The chart's smallest type, read off the chart the computation makes for the same run.
  const { runCommand } = /** @type {typeof import('../site/wasi-host.js')} */ (
    await import(pathToFileURL(path.resolve(fromEnvironment('TS_SITE'), 'wasi-host.js')).href)
  );
  const module = await WebAssembly.compile(
    fs.readFileSync(path.join(fromEnvironment('TS_SITE'), 'transposition-explore.wasm')),
  );
  /** @type {Buffer[]} */
  const svg = [];
  assert.equal(
    await runCommand(module, {
      args: ['--runs', '200', '--accesses', '100'],
      input: { ready: () => true, read: () => new Uint8Array(0), waitUntilReady: async () => {} },
      write: (/** @type {number} */ descriptor, /** @type {Uint8Array} */ bytes) => (
        descriptor === 4 && svg.push(Buffer.from(bytes)),
        0
      ),
      isTerminal: () => false,
      name: 'transposition-explore',
    }),
    0,
  );
  const smallest = Math.min(
    ...[
      ...Buffer.concat(svg)
        .toString()
        .matchAll(/font-size="([\d.]+)"/g),
    ].map(size => Number(size[1])),
  );
  await page.click('#large-type');
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewport({ width, height });
    await page.waitForFunction(
      () => /** @type {HTMLImageElement} */ (document.getElementById('explore-chart')).complete,
    );
    const shown = await page.evaluate(async smallest => {
      const chart = /** @type {HTMLImageElement} */ (document.getElementById('explore-chart'));
      await new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const box = /** @type {HTMLElement} */ (chart.parentElement);
      return {
        label: (smallest * chart.getBoundingClientRect().width) / chart.naturalWidth,
        text: parseFloat(getComputedStyle(document.body).fontSize),
        slides: box.parentElement?.dataset.slides === 'true',
        wider: box.scrollWidth > box.clientWidth + 1,
      };
    }, smallest);
    assert.ok(shown.label >= shown.text, `${width} px: labels of ${shown.label} px beside text of ${shown.text} px`);
    assert.equal(shown.slides, shown.wider, `${width} px: the chart slides exactly where it is wider than its box`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// Every word of the chart lies inside it, its key's longest entries too, in Chromium's own
// drawing of the text: the chart of a million searches replayed, whose best possible is
// given between two bounds, and the charts of the README.
test('every word of the chart lies inside the picture', NeedsNative, async () => {
  const searches = Array.from(
    { length: 1_000_000 },
    (_, step) => `${((step * step + Math.floor(step / 7)) % 11) + 1}\n`,
  ).join('');
  const folder = scratchFolder('ts-chart-');
  /** @type {[string[], string][]} */
  const Charts = [
    [['--replay', '-'], searches],
    [['--pattern', 'alternate', '--accesses', '100000'], ''],
    [['--runs', '2000'], ''],
    [['--pattern', 'phases', '--runs', '200'], ''],
  ];
  const page = await under.browser.newPage();
  for (const [given, input] of Charts.flatMap(([args, input]) =>
    ['tool', 'plain'].map(words => /** @type {[string[], string]} */ ([[...args, '--chart-words', words], input])),
  )) {
    const file = path.join(folder, 'chart.svg');
    const args = [...given, '--svg', file];
    const run = spawnSync(/** @type {string} */ (native), args, {
      input,
      encoding: 'utf8',
      timeout: 25_000,
    });
    assert.equal(run.status, 0, run.stderr);
    await page.setContent(fs.readFileSync(file, 'utf8'));
    const outside = await page.$eval('svg', svg => {
      const [, , width, height] = (svg.getAttribute('viewBox') ?? '').split(' ').map(Number);
      const frame = svg.getBoundingClientRect();
      return [...svg.querySelectorAll('text')].flatMap(text => {
        const { left, right, top, bottom } = text.getBoundingClientRect();
        const inside =
          left >= frame.left && right <= frame.left + width && top >= frame.top && bottom <= frame.top + height;
        return inside
          ? []
          : [
              `"${text.textContent}" at ${Math.round(left - frame.left)} to ${Math.round(right - frame.left)} of ${width}`,
            ];
      });
    });
    assert.deepEqual(outside, [], args.join(' '));
  }
  await page.close();
});

if (!process.env.TS_PAGE) {
  // Only a served page fetches its explorer; the page in one file holds it.
  test('a run whose program cannot be fetched ends as failed, and Run tries again', RunTimeout, async () => {
    const page = await under.browser.newPage();
    // The connection lost: neither the worker's own script nor the program arrives.
    const offline = (/** @type {import('puppeteer-core').HTTPRequest} */ request) =>
      /\/(explore-worker\.js|transposition-explore\.wasm)$/.test(request.url()) ? request.abort() : request.continue();
    await page.setRequestInterception(true);
    page.on('request', offline);
    await page.goto(under.url);
    await waitForRead(page, 1);
    await page.click('#explorer button[type=submit]');
    assert.equal(await finished(page), 'failed');
    assert.match(await shownText(page, 'explore-status'), /^The computation failed: /);
    // The connection back, the next Run starts afresh rather than keep what failed. (Nothing
    // is intercepted any more: an intercepted request of a worker's now and then never ends.)
    page.off('request', offline);
    await page.setRequestInterception(false);
    await page.click('#explorer button[type=submit]');
    assert.equal(await finished(page), 'done');
    await page.close();
  });

  // While the computation is still on its way the run is being prepared; cancelled then, it
  // never starts, even once the computation arrives, and the next Run goes as ever.
  test('a run cancelled while its computation is fetched never starts', RunTimeout, async () => {
    const page = await under.browser.newPage();
    /** @type {import('puppeteer-core').HTTPRequest[]} */
    const held = [];
    /** @type {() => void} */
    let fetched = () => {};
    const asked = new Promise(resolve => (fetched = () => resolve(null)));
    await page.setRequestInterception(true);
    const hold = (/** @type {import('puppeteer-core').HTTPRequest} */ request) => {
      if (!request.url().endsWith('/transposition-explore.wasm')) return request.continue();
      held.push(request);
      fetched();
    };
    page.on('request', hold);
    await page.goto(`${under.url}?runs=300&accesses=100`);
    await waitForRead(page, 1);
    const state = () => page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.state);
    assert.equal(await state(), 'preparing');
    assert.equal(await shownText(page, 'explore-status'), 'Running…');
    await page.click('#explore-cancel');
    assert.equal(await state(), 'cancelled');
    await asked;
    await Promise.all(held.map(request => request.continue()));
    page.off('request', hold);
    await page.setRequestInterception(false);
    // The computation compiled, a fresh run is done in far less than the time this waits.
    await page.click('#explorer button[type=submit]');
    assert.equal(await finished(page), 'done');
    assert.equal(await shownText(page, 'explore-status'), 'Done.');
    await page.close();
  });
}

test('the searches typed into the terminal replay under every rule, as typed', NeedsNative, async () => {
  // Opened from a simulation's link, whose settings the replay must not claim as its own.
  const { page, errors } = await open(under.browser, `${under.url}?runs=200&accesses=100`);
  assert.equal(await finished(page), 'done');
  // "7x" is 7, then a turn that searches nothing for "x", as the program reads it.
  const typed = ['7', '7x', '12', '3 0'];
  for (const [turn, line] of typed.entries()) {
    await waitForRead(page, turn + 1);
    await page.keyboard.type(`${line}\n`, { delay: 5 });
  }
  await page.click('#explore-replay');
  await page.waitForFunction(
    () => /** @type {HTMLElement} */ (document.getElementById('explore-trace')).textContent !== '',
    { timeout: 25_000 },
  );
  const input = `${typed.join('\n')}`;
  const expected = nativeRun(['--replay', '-'], input);
  assert.deepEqual(await shownFigures(page, 'explore-table'), figuresOf(expected, { everySearchElsewhere: true }));
  assert.match(
    await page.$eval('#explore-table caption', caption => caption.textContent),
    /replaying the searches typed on this page \(3 searches\)/,
  );
  assert.equal(await pageCsv(page), nativeRun(['--replay', '-'], input).csv);
  assert.deepEqual(
    await shownFigures(page, 'explore-trace'),
    figuresOf(nativeRun(['--replay', '-', '--trace', '1000000'], input)),
  );
  // The address no longer holds the simulation, and the page says the replay is not in it;
  // what the replay skipped is said under the results.
  assert.equal(new URL(page.url()).search, '');
  assert.match(
    await shownText(page, 'explore-status'),
    /To have them again another time, press Link to these searches/,
  );
  assert.equal(
    await shownText(page, 'explore-warnings'),
    'the searches typed on this page: line 2: "x" is not a number from 1 to 11; skipped\n' +
      'the searches typed on this page: line 3: "12" is not a number from 1 to 11; skipped',
  );
  assert.deepEqual(errors, []);
  await page.close();
});

// Nothing typed yet: the page says so in its own words, and computes nothing.
test('Replay my searches with nothing typed says so in plain words', RunTimeout, async () => {
  const { page, errors } = await open(under.browser, under.url);
  await waitForRead(page, 1);
  await page.click('#explore-replay');
  assert.equal(await page.$eval('#explorer', form => /** @type {HTMLFormElement} */ (form).dataset.state), 'refused');
  assert.equal(
    await shownText(page, 'explore-status'),
    'There is nothing to replay yet: type some numbers into the program above first.',
  );
  assert.deepEqual(errors, []);
  await page.close();
});
