// Predict, then see: for a search the program has made but the page has not yet shown, the
// question a student answers first (where the number stands, and which two numbers exchange
// places), and the verdict on the answer, from the search as it happened. The program's
// reply decides what was right; the page only holds it back until the answer is in.

/** @typedef {import('./dialogue-reader.js').Turn} Turn */

/**
 * Where the number stands: a position from 0, or not in the table.
 * @typedef {number | 'absent'} Place
 */
/**
 * Which two neighbours exchange places, by the position of the one behind (from 1), or none.
 * @typedef {number | 'none'} Exchange
 */
/** @typedef {{ place: Place, exchange: Exchange }} Answer */
/**
 * What kind of search it was, for a summary of what was missed: a number found behind the
 * front, one at the front, one not in the table.
 * @typedef {'moved' | 'front' | 'absent'} SearchKind
 */
/**
 * A verdict: whether each part was right, what kind of search it was, and its sentence; and
 * for a table of answers, the answer and what happened, each in a few words.
 * @typedef {{ right: boolean, placeRight: boolean, exchangeRight: boolean, kind: SearchKind,
 *   truth: Answer, sentence: string, said: string, happened: string }} Verdict
 */

// Whether a turn is a search to predict: a number was read and searched for. A word costs a
// turn but searches nothing, and 0 ends the searching.
/** @param {Turn} turn */
export const asks = turn => turn.read.kind === 'number' && turn.read.value !== 0 && !turn.last;

// The search as the program made it: where the number stood (the position it reported) and
// what exchanged places.
/**
 * @param {Turn} turn
 * @returns {Answer}
 */
export function truthOf(turn) {
  const place = turn.reported.length ? turn.reported[0] : 'absent';
  return { place, exchange: typeof place === 'number' && place > 0 ? place : 'none' };
}

/**
 * The two numbers an exchange moves, front one first.
 * @param {number[]} table @param {number} behind
 */
export const pairAt = (table, behind) => [table[behind - 1], table[behind]];

// What happened names the number searched for first, the one it moved ahead of second; a
// student's answer is named as its choice read, in the table's order.
/**
 * @param {number[]} table @param {Exchange} exchange @param {'happened' | 'chosen'} as
 */
function exchangeWords(table, exchange, as) {
  if (exchange === 'none') return 'nothing moved';
  const [front, back] = pairAt(table, exchange);
  return as === 'happened' ? `${back} and ${front} exchanged places` : `${front} and ${back} exchanged places`;
}

/**
 * @param {Turn} turn
 * @param {Answer} answer
 * @returns {Verdict}
 */
export function verdictOn(turn, answer) {
  const truth = truthOf(turn);
  const number = turn.read.kind === 'number' ? turn.read.value : 0;
  const table = turn.before;
  const kind = truth.place === 'absent' ? 'absent' : truth.place === 0 ? 'front' : 'moved';
  const placeRight = answer.place === truth.place;
  // Where the number is not in the table, or at the front, there is no exchange to get wrong.
  const exchangeRight = kind !== 'moved' || answer.exchange === truth.exchange;
  const right = placeRight && exchangeRight;
  const stood =
    truth.place === 'absent'
      ? `${number} is not in the table, so nothing moved`
      : truth.place === 0
        ? `${number} stood at position 0, the front, so nothing moved`
        : `${number} stood at position ${truth.place}, so ${exchangeWords(table, truth.exchange, 'happened')}`;
  /** @type {string[]} */
  const said = [];
  if (!placeRight) said.push(answer.place === 'absent' ? 'not in the table' : `position ${answer.place}`);
  if (placeRight && !exchangeRight) said.push(exchangeWords(table, answer.exchange, 'chosen'));
  const sentence = right
    ? `Right: ${stood}.`
    : `Not this time: ${stood} (you said ${said.join('')}). The table was ${table.join(', ')}.`;
  return {
    right,
    placeRight,
    exchangeRight,
    kind,
    truth,
    sentence,
    said: answerWords(table, answer),
    happened: answerWords(table, truth),
  };
}

// An answer in a few words, both its parts where the number was behind the front: "position
// 2, 1 and 7 swap", the pair in the choices' order. "Swap", the guide's word, is shorter
// than "exchange", which made a phone's summary table wider than the phone.
/** @param {number[]} table @param {Answer} answer */
function answerWords(table, { place, exchange }) {
  if (place === 'absent') return 'not in the table';
  if (place === 0) return 'position 0';
  if (exchange === 'none') return `position ${place}, nothing moves`;
  const [front, back] = pairAt(table, exchange);
  return `position ${place}, ${front} and ${back} swap`;
}

// The running score, in words.
/** @param {{ right: number, asked: number }} score */
export const scoreWords = ({ right, asked }) => `${right} of ${asked} right`;
