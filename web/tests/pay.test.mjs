// Make it pay, in a real browser: a rule chosen under the program, searches typed into the
// program as a student types them, and the cost line's words for what they made that rule cost
// beside what is proven of it; and a link that carries searches and a rule. The figures are
// the native tool's replay of the same searches, every rule compared. TS_BROWSER names the
// engine; TS_SITE is the built site; TS_NATIVE_EXPLORER the native tool.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { payWords, ratioOf } from '../site/pay-words.js';
import { rules } from '../site/settings.js';
import { enter, forTheseTests, open, useView, waitForRead } from './page.mjs';
import { nativeRun } from './panel.mjs';

/** @typedef {import('./page.mjs').Page} Page */

const engine = process.env.TS_BROWSER ?? 'chromium';
// WebKit, driven command by command from outside, takes about twice as long as the others.
const TestTimeout = { timeout: engine === 'webkit' ? 90_000 : 45_000 };
// A replay, every rule compared, and its words, well within the time a student waits.
const WordsTimeout = 20_000;

const under = forTheseTests(engine);

/** @param {string} key */
const ruleOf = key => {
  const rule = rules.find(candidate => candidate.key === key);
  assert.ok(rule, `the explorer has no rule "${key}"`);
  return rule;
};

// What the searches make the rule cost, as the native tool replays them with every rule.
/**
 * @param {string[]} searches
 * @param {string} key
 */
function nativeWords(searches, key) {
  const { json } = nativeRun(['--replay', '-', '--compare', 'all'], `${searches.join('\n')}\n`);
  const ratio = ratioOf(json, key);
  assert.ok(ratio, `the native tool gave ${key} no ratio`);
  return payWords({ searches: searches.length, rule: ruleOf(key), ratio });
}

/**
 * Resolves once the words of the rule chosen are `wanted`, or fails saying what they were.
 * @param {Page} page
 * @param {string} wanted
 */
async function payWordsBecome(page, wanted) {
  await page
    .waitForFunction(
      words => document.getElementById('pay-words')?.textContent === words,
      { timeout: WordsTimeout },
      wanted,
    )
    .catch(async () => assert.equal(await page.$eval('#pay-words', words => words.textContent), wanted));
}

// Each number as a student types it, Enter after each, in the view shown.
/**
 * @param {Page} page
 * @param {'terminal' | 'text'} view
 * @param {string[]} searches
 */
async function typeSearches(page, view, searches) {
  for (const number of searches) {
    const reads = await page.$eval('body', body => Number(body.dataset.reads));
    await enter(page, view, number);
    await waitForRead(page, reads + 1);
  }
}

// From the back of the program's first table forward: each search is for the number that
// move-to-front has left at the back of its own table, 10 at position 10, then 3, ...; it
// costs 10 + 10 + ... = 110, and the best possible 55, twice as little, its ceiling reached.
const FromTheBack = ['10', '3', '6', '4', '9', '2', '8', '5', '7', '1', '11'];

// A rule chosen, then searches typed: at the terminal, a usual rule, whose words are worked
// out above by hand; in the plain text view, a randomised rule outside the usual five, which
// the replay compares only when asked to compare every rule.
const Chosen = [
  {
    view: /** @type {const} */ ('terminal'),
    key: 'move-to-front',
    searches: FromTheBack,
    words: () =>
      `Your 11 searches have made move-to-front cost 2.00 times the best possible (${ruleOf('move-to-front').proven}).`,
  },
  {
    view: /** @type {const} */ ('text'),
    key: 'bit',
    searches: ['10', '3', '10', '6'],
    words: () => nativeWords(['10', '3', '10', '6'], 'bit'),
  },
];
for (const { view, key, searches, words } of Chosen) {
  test(
    `${key} chosen, the searches typed ${view === 'text' ? 'into the field' : 'at the terminal'} are said to have made it cost so many times the best possible`,
    TestTimeout,
    async () => {
      const { page, errors } = await open(under.browser, under.url);
      await waitForRead(page, 1);
      await useView(page, view);
      if (view === 'text') await page.focus('#line');
      else await page.click('#terminal');
      // Chosen from the menu the click opened, with the program's input keeping the keyboard.
      await page.click('#pay-rule');
      await page.$eval(
        '#pay-rule',
        (select, wanted) => {
          /** @type {HTMLSelectElement} */ (select).value = wanted;
          select.dispatchEvent(new Event('change', { bubbles: true }));
        },
        key,
      );
      // Before any search, what is proven of it, and what to do.
      await payWordsBecome(
        page,
        `Type numbers that make ${ruleOf(key).name} cost as many times the best possible as you can (${ruleOf(key).proven}).`,
      );
      await typeSearches(page, view, searches);
      await payWordsBecome(page, words());
      // Heard as it changes, and with the menu, by its name.
      assert.equal(await page.$eval('#pay-words', words => words.getAttribute('role')), 'status');
      assert.equal(await page.$eval('#pay-rule', select => select.getAttribute('aria-describedby')), 'pay-words');
      assert.deepEqual(errors, []);
      await page.close();
    },
  );
}

// A link that carries searches and a rule: the rule chosen, the searches typed, and the words
// for them; one that names no rule a student may choose has its searches typed, and no rule
// chosen. The link made on the page opened is the link itself.
const Linked = [
  {
    name: 'transposition, on the two numbers at the back of its table in turn',
    hash: '#searches=10.3.10.3.10.3.10.3&pay=transposition',
    key: 'transposition',
    // 10 a search, 80 in all, where the best possible costs 22.
    words: () =>
      `Your 8 searches have made transposition cost 3.64 times the best possible (${ruleOf('transposition').proven}).`,
  },
  {
    name: 'COMB, a rule outside the usual five',
    hash: '#searches=10.3.6.4.9&pay=comb',
    key: 'comb',
    words: () => nativeWords(['10', '3', '6', '4', '9'], 'comb'),
  },
  { name: 'a rule the page does not have', hash: '#searches=10.3&pay=%3Cb%3Ebit', key: '', words: () => '' },
];
for (const { name, hash, key, words } of Linked) {
  test(`a link with searches and ${name}`, TestTimeout, async () => {
    const { page, errors } = await open(under.browser, under.url + hash);
    await page.waitForFunction(() => document.getElementById('link-status')?.dataset.state === 'typed');
    const searches = hash.slice('#searches='.length, hash.indexOf('&')).split('.');
    await waitForRead(page, searches.length + 1);
    assert.equal(await page.$eval('#pay-rule', select => /** @type {HTMLSelectElement} */ (select).value), key);
    // The cost line is there for the searches all the same.
    await page.waitForFunction(() => document.getElementById('cost')?.dataset.searches, { timeout: WordsTimeout });
    await payWordsBecome(page, words());
    await page.click('#link-searches');
    const made = await page.evaluate(() => location.hash);
    assert.equal(made, key ? hash : hash.slice(0, hash.indexOf('&')));
    assert.deepEqual(errors, []);
    await page.close();
  });
}
