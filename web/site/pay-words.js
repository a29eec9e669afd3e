// Make it pay: what a student's searches have made a chosen rule cost over the best possible,
// in words, beside what is proven of that rule. Kept apart from the list of rules, which the
// build writes, so that the words are tested with no build.

/** @typedef {import('./findings-view.js').Findings} Findings */

/**
 * A rule a student may make pay, as the explorer's list of rules gives it: its name, whether
 * its figures are expected costs over its random choices, and what is proven of its cost over
 * the best possible, in a teacher's words.
 * @typedef {{ name: string, randomised: boolean, proven: string }} PaidRule
 */
/**
 * A rule's cost over the best possible: exact, or between the two ratios that the best
 * possible's bounds give.
 * @typedef {{ exact: number } | { low: number, high: number }} Ratio
 */

/**
 * The ratio of the rule named `key` in the findings' ratio row; null where the findings have
 * no figure for it (the rule was not compared, or the row is missing).
 * @param {Findings} findings
 * @param {string} key
 * @returns {Ratio | null}
 */
export function ratioOf(findings, key) {
  const row = findings.rows?.find(candidate => candidate.kind === 'ratio');
  const cell = row?.cells[findings.rules.findIndex(rule => rule.key === key)];
  if (cell?.low !== undefined && cell.high !== undefined) return { low: cell.low, high: cell.high };
  return cell?.value === undefined ? null : { exact: cell.value };
}

// Two decimals, as a class reads a ratio off the board: "1.85", "2.00".
const times = (/** @type {number} */ value) =>
  value.toLocaleString('en', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/**
 * What the searches have made the rule pay, in one sentence. A randomised rule's figure is its
 * cost on average over its random choices, and is said to be; where the best possible is known
 * only between two bounds, so is the ratio.
 * @param {{ searches: number, rule: PaidRule, ratio: Ratio }} paid
 */
export function payWords({ searches, rule, ratio }) {
  const made = `${searches.toLocaleString('en')} ${searches === 1 ? 'search has' : 'searches have'}`;
  const figure = 'exact' in ratio ? times(ratio.exact) : `between ${times(ratio.low)} and ${times(ratio.high)}`;
  const onAverage = rule.randomised ? ', on average,' : '';
  return `Your ${made} made ${rule.name} cost${onAverage} ${figure} times the best possible (${rule.proven}).`;
}

/**
 * What to do once a rule is chosen, before any search has been made.
 * @param {PaidRule} rule
 */
export const payPrompt = rule =>
  `Type numbers that make ${rule.name} cost as many times the best possible as you can (${rule.proven}).`;
