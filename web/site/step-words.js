// A search as steps and in words: what the program does in one turn, told in the order it
// does it. It compares the number read with every cell, from the front to the back, and goes
// on past a match; then the found number changes places with its neighbour in front. A read
// that is no number searches nothing at all.

/** @typedef {import('./dialogue-reader.js').Turn} Turn */
/**
 * One step: a cell compared (the match among them, and those after it, which go by faster),
 * then the exchange, the found number staying at the front, or a miss; or, for a turn that
 * read no number, that nothing was searched.
 * @typedef {{ kind: 'compare' | 'found' | 'exchange' | 'stays' | 'missed' | 'unread' | 'ended',
 *   position: number, words: string, afterMatch: boolean }} Step
 */

/**
 * A list in words: "11, 1 and 7".
 * @param {(string | number)[]} items
 */
export const listed = items =>
  items.length < 2 ? items.join('') : `${items.slice(0, -1).join(', ')} and ${items.at(-1)}`;
const comparisons = (/** @type {number} */ count) => `${count} comparison${count === 1 ? '' : 's'}`;
// What a search that stopped at its match would have made, which this program does not.
const stopping = (/** @type {number} */ position) =>
  `A search that stopped at the match would have made ${comparisons(position + 1)}; this program always compares them all.`;

/**
 * The steps of a turn, in the order they are shown.
 * @param {Turn} turn
 * @returns {Step[]}
 */
export function stepsOf({ before, read, reported }) {
  if (read.kind === 'none') {
    return [{ kind: 'ended', position: -1, words: 'The input has ended: nothing is searched for.', afterMatch: false }];
  }
  if (read.kind === 'unreadable') {
    const words = `“${read.text}” is not a number: the program searches for nothing, and the table stays as it was.`;
    return [{ kind: 'unread', position: -1, words, afterMatch: false }];
  }
  const value = read.value;
  const found = reported.at(-1) ?? null;
  /** @type {Step[]} */
  const steps = before.map((number, position) => {
    const afterMatch = found !== null && position > found;
    if (position === found) {
      const words = `Position ${position}: ${value}, found. The program reports position ${position}.`;
      return { kind: 'found', position, words, afterMatch };
    }
    const goesOn = found !== null && position === found + 1 ? ' The program goes on comparing to the end.' : '';
    return { kind: 'compare', position, words: `Position ${position}: ${number}, not ${value}.${goesOn}`, afterMatch };
  });
  if (found === null) {
    const words = `${value} is not in the table: all ${before.length} compared, and nothing moves.`;
    steps.push({ kind: 'missed', position: -1, words, afterMatch: false });
  } else if (found === 0) {
    const words = `${value} is at the front already, so it stays there. ${stopping(found)}`;
    steps.push({ kind: 'stays', position: 0, words, afterMatch: false });
  } else {
    const words = `${value} and ${before[found - 1]} exchange places: ${value} is now at position ${found - 1}. ${stopping(found)}`;
    steps.push({ kind: 'exchange', position: found - 1, words, afterMatch: false });
  }
  return steps;
}

/**
 * One sentence for the whole search, for whoever hears the page rather than watches it.
 * @param {Turn} turn
 */
export function sentenceOf({ before, read, reported }) {
  if (read.kind === 'none') return 'The input has ended: nothing was searched for.';
  if (read.kind === 'unreadable') return `“${read.text}” is not a number: nothing was searched for, and nothing moves.`;
  const compared = `compared with all ${before.length} numbers in turn (${listed(before)})`;
  const found = reported.at(-1);
  if (found === undefined) return `${read.value}: ${compared}, not in the table; nothing moves.`;
  const stopped = `a search that stopped at the match would have made ${comparisons(found + 1)}`;
  const then = found === 0 ? 'it stays at the front' : `it moved forward to position ${found - 1}`;
  return `${read.value}: ${compared}, found at position ${found}; ${stopped}. Then ${then}.`;
}
