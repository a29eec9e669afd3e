// An exercise a teacher hands out as a link: searches the page types one at a time, asking
// for a prediction before each reply, and at the end a summary a teacher can collect. The
// searches are the link's own ("#exercise=7.3.10"), or drawn for each student from a seed
// the page shows and the address keeps ("#exercise=random.10", then
// "#exercise=random.10.seed.4821"), so that any student's run can be had again.

import { TableSize } from './contract.js';
// An exercise holds as many searches as a link to searches holds.
import { MostSearches } from './search-link.js';

/** @typedef {import('./predict.js').Answer} Answer */
/** @typedef {import('./predict.js').Verdict} Verdict */

const Name = 'exercise=';
// The numbers drawn: the table's own, and the one past them, which is not in it, now and then.
const Drawn = TableSize + 1;
const MostSeed = 99999;

/**
 * @typedef {{ searches: number[], seed: number | null }} Exercise
 */

/**
 * A seeded draw the same in every browser (mulberry32): n numbers from 1 to Drawn.
 * @param {number} seed @param {number} count
 */
export function drawSearches(seed, count) {
  let state = seed >>> 0;
  /** @type {number[]} */
  const numbers = [];
  for (let made = 0; made < count; made += 1) {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = state;
    mixed = Math.imul(mixed ^ (mixed >>> 15), mixed | 1);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
    const unit = ((mixed ^ (mixed >>> 14)) >>> 0) / 2 ** 32;
    numbers.push(1 + Math.floor(unit * Drawn));
  }
  return numbers;
}

/**
 * The exercise an address's fragment sets: null where it sets none, else the exercise, or
 * why it is refused. A link that asks for a draw without a seed is given one.
 * @param {string} hash
 * @param {() => number} [newSeed]
 * @returns {null | { exercise: Exercise, hash: string } | { refused: string }}
 */
export function exerciseIn(hash, newSeed = () => 1 + Math.floor(Math.random() * MostSeed)) {
  if (!hash.startsWith(`#${Name}`)) return null;
  const parts = hash.slice(Name.length + 1).split('.');
  const refused = {
    refused: `This exercise link is not one the page can read; it should hold up to ${MostSearches.toLocaleString('en')} numbers from 1 to 99, parted by dots.`,
  };
  if (parts[0] === 'random') {
    const count = Number(parts[1]);
    if (!/^\d{1,4}$/.test(parts[1] ?? '') || count < 1 || count > MostSearches) return refused;
    if (parts.length === 2) {
      const seed = newSeed();
      return { exercise: { searches: drawSearches(seed, count), seed }, hash: `#${Name}random.${count}.seed.${seed}` };
    }
    if (parts.length !== 4 || parts[2] !== 'seed' || !/^\d{1,5}$/.test(parts[3])) return refused;
    const seed = Number(parts[3]);
    return { exercise: { searches: drawSearches(seed, count), seed }, hash };
  }
  if (!parts.length || parts.length > MostSearches || !parts.every(part => /^\d{1,2}$/.test(part))) return refused;
  const searches = parts.map(Number);
  if (searches.some(number => number < 1)) return refused;
  return { exercise: { searches, seed: null }, hash };
}

/**
 * @typedef {{ number: number, answer: Answer, verdict: Verdict }} Answered
 */
/**
 * What the summary shows: the score, what kind of question was missed how often, and each
 * search with the answer given and what happened.
 * @param {Answered[]} answered
 */
export function summaryOf(answered) {
  const right = answered.filter(({ verdict }) => verdict.right).length;
  const missed = {
    place: answered.filter(({ verdict }) => !verdict.placeRight).length,
    exchange: answered.filter(({ verdict }) => verdict.placeRight && !verdict.exchangeRight).length,
    absent: answered.filter(({ verdict }) => !verdict.right && verdict.kind === 'absent').length,
    front: answered.filter(({ verdict }) => !verdict.right && verdict.kind === 'front').length,
  };
  const rows = answered.map(({ number, verdict }, index) => ({
    search: index + 1,
    number,
    said: verdict.said,
    was: verdict.happened,
    right: verdict.right,
  }));
  return { right, asked: answered.length, missed, rows };
}

/** @param {number} count */
const times = count => `${count} ${count === 1 ? 'time' : 'times'}`;

/**
 * What the summary says was missed, in a sentence.
 * @param {ReturnType<typeof summaryOf>['missed']} missed
 */
export function missedWords({ place, exchange, absent, front }) {
  if (place + exchange === 0) return 'Nothing missed: every search was right.';
  return (
    `Missed: where the number stood ${times(place)}, which two numbers exchanged places ${times(exchange)}; ` +
    `among them, a number not in the table ${times(absent)} and a number at the front ${times(front)}.`
  );
}

// A field of a CSV file, quoted where it must be.
const field = (/** @type {string | number} */ value) => {
  const text = String(value);
  return /[",\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
};

/**
 * The summary as a small CSV file for a teacher to collect.
 * @param {ReturnType<typeof summaryOf>} summary
 * @param {number | null} seed
 */
export function summaryCsv(summary, seed) {
  const lines = [
    ['search', 'number', 'answer', 'what happened', 'right'].join(','),
    ...summary.rows.map(row =>
      [row.search, row.number, row.said, row.was, row.right ? 'yes' : 'no'].map(field).join(','),
    ),
    '',
    `score,${summary.right},of,${summary.asked}`,
    ...(seed === null ? [] : [`seed,${seed}`]),
  ];
  return `${lines.join('\n')}\n`;
}
