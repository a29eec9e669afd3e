// Make it pay in words: the ratio a replay's findings give the chosen rule, exact or between
// the best possible's bounds, said beside what is proven of that rule, with a ceiling or with
// none. The rules are given here as the explorer's list gives them, so that no build is
// needed. Run: node --test pay-words.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { payWords, ratioOf } from '../site/pay-words.js';

/** @typedef {import('../site/pay-words.js').PaidRule} PaidRule */
/** @typedef {import('../site/findings-view.js').Findings} Findings */

/** @type {Record<string, PaidRule>} */
const Rules = {
  transposition: {
    name: 'transposition',
    randomised: false,
    proven: 'no ceiling: searches can make the rule pay more times the best possible, the longer the table',
  },
  'move-to-front': { name: 'move-to-front', randomised: false, proven: 'proven never above 2' },
  bit: { name: 'BIT', randomised: true, proven: 'proven never above 1.75 on average over its random bits' },
};

// A replay's findings, as far as the words read them: the rules compared, in the order of the
// ratio row's cells, and that row, with the cell given for the rule looked up and a figure
// of 9 for each other rule. `rules` leaves out a rule that was not compared.
/**
 * @param {string} key
 * @param {import('../generated/findings.js').FindingsCell} cell
 * @param {string[]} [rules]
 * @returns {Findings}
 */
function findingsWith(key, cell, rules = ['transposition', 'move-to-front', 'frequency-count', 'bit']) {
  return /** @type {Findings} */ (
    /** @type {unknown} */ ({
      rules: rules.map(rule => ({ key: rule, name: rule })),
      rows: [
        { kind: 'cost', label: 'cost', cells: rules.map(() => ({ text: '0', value: 0 })) },
        {
          kind: 'ratio',
          label: 'ratio',
          cells: rules.map(rule => (rule === key ? cell : { text: '9.000', value: 9 })),
        },
      ],
    })
  );
}

const Cases = [
  {
    name: 'an exact best possible, and a rule with a proven ceiling',
    key: 'move-to-front',
    searches: 12,
    cell: { text: '1.846', value: 1.8461538461538463 },
    words: 'Your 12 searches have made move-to-front cost 1.85 times the best possible (proven never above 2).',
  },
  {
    name: 'the ceiling itself reached, after one search',
    key: 'move-to-front',
    searches: 1,
    cell: { text: '2.000', value: 2 },
    words: 'Your 1 search has made move-to-front cost 2.00 times the best possible (proven never above 2).',
  },
  {
    name: 'a best possible known only between bounds',
    key: 'move-to-front',
    searches: 3000,
    cell: { text: '1.033 to 1.504', low: 1.0330338631651692, high: 1.5044283413848631 },
    words:
      'Your 3,000 searches have made move-to-front cost between 1.03 and 1.50 times the best possible ' +
      '(proven never above 2).',
  },
  {
    name: 'a rule with no ceiling',
    key: 'transposition',
    searches: 8,
    cell: { text: '3.636', value: 3.6363636363636362 },
    words:
      'Your 8 searches have made transposition cost 3.64 times the best possible (no ceiling: searches can make ' +
      'the rule pay more times the best possible, the longer the table).',
  },
  {
    name: 'a randomised rule, its figure on average',
    key: 'bit',
    searches: 11,
    cell: { text: '1.620', value: 1.62 },
    words:
      'Your 11 searches have made BIT cost, on average, 1.62 times the best possible ' +
      '(proven never above 1.75 on average over its random bits).',
  },
];

test('the searches’ ratio for the chosen rule is said beside what is proven of it', { timeout: 10_000 }, () => {
  for (const { name, key, searches, cell, words } of Cases) {
    const ratio = ratioOf(findingsWith(key, cell), key);
    assert.ok(ratio, `${name}: no ratio read`);
    assert.equal(payWords({ searches, rule: Rules[key], ratio }), words, name);
  }
});

test('a rule the findings did not compare, or gave no figure, has no ratio', { timeout: 10_000 }, () => {
  assert.equal(
    ratioOf(findingsWith('bit', { text: '1.5', value: 1.5 }, ['transposition', 'move-to-front']), 'bit'),
    null,
  );
  assert.equal(ratioOf(findingsWith('bit', { text: 'none', none: 'not-computed' }), 'bit'), null);
});
