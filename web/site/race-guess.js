// Predict the race: before a run, a student may guess which rule will have the lowest total
// cost; the results say whether it did, from the run's own figures.

import { LearningRules } from './learning-rules.js';

/** @typedef {import('./findings-view.js').Findings} Findings */

// The rules a guess is between: those that learn the order as they go.
export const Guessed = LearningRules.map(rule => rule.key);

const counted = (/** @type {number} */ value) => value.toLocaleString('en', { maximumFractionDigits: 0 });

/**
 * The verdict on a guess, in one sentence; null where there was no guess, or the run gave
 * no figure for the rules guessed between. A run of typed searches has each rule's total
 * cost; a simulation, each rule's total cost over the best possible, on average over its
 * runs, which orders the rules as their costs do, run by run.
 * @param {Findings} findings
 * @param {string} guess a rule's key, or '' for none
 * @returns {string | null}
 */
export function raceVerdict(findings, guess) {
  if (!Guessed.includes(guess)) return null;
  const costs = findings.rows?.find(row => row.kind === 'cost');
  const ratios = findings.rows?.find(row => row.kind === 'ratio');
  const row = costs ?? ratios;
  if (!row) return null;
  // Where the best possible is only estimated, from below, each figure is at most what it says.
  const atMost = !costs && row.cells.some(cell => cell.at_most);
  /** @param {number} value */
  const figure = value =>
    costs
      ? counted(value)
      : `${atMost ? 'at most ' : ''}${value.toLocaleString('en', { minimumFractionDigits: 3, maximumFractionDigits: 3 })} times the best possible`;
  const figures = Guessed.map(key => {
    const at = findings.rules.findIndex(rule => rule.key === key);
    return { key, name: findings.rules[at]?.name ?? key, value: row.cells[at]?.value };
  });
  if (figures.some(({ value }) => typeof value !== 'number')) return null;
  const least = Math.min(...figures.map(({ value }) => /** @type {number} */ (value)));
  const winners = figures.filter(({ value }) => value === least);
  const guessed = /** @type {(typeof figures)[number]} */ (figures.find(({ key }) => key === guess));
  const others = figures
    .filter(({ key }) => key !== guess)
    .map(({ name, value }) => `${name}'s ${figure(/** @type {number} */ (value))}`)
    .join(' and ');
  const its = `a total cost of ${figure(/** @type {number} */ (guessed.value))}${costs ? '' : ' on average'}, against ${others}`;
  if (winners.some(({ key }) => key === guess))
    return `You guessed ${guessed.name}, and it did have the lowest total cost: ${its}.`;
  return `You guessed ${guessed.name}, but ${winners.map(({ name }) => name).join(' and ')} had the lowest total cost: ${guessed.name} had ${its}.`;
}
