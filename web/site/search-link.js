// A link that holds a sequence of searches, for a teacher to hand a class: the numbers in
// the address's fragment, parted by dots ("#searches=10.11.10.11"), typed into the program
// one to a line when the link is opened. Only numbers go in or come out; anything else is
// refused with a message, and nothing is typed. A rule chosen to make pay goes after them
// ("#searches=10.3.10.3&pay=transposition", or "#pay=timestamp" alone), and is chosen again
// when the link is opened, if it is one of the rules a student may choose; any other is
// left out, as a choice no one can make.

/** @typedef {import('./number-reading.js').Read} Read */

const Name = 'searches=';
const PaidName = 'pay=';
// The most searches a link holds: enough for a long prepared sequence, and an address of
// at most a few tens of kilobytes, which every browser and chat program keeps whole.
export const MostSearches = 2000;
// A number as the program reads one, sign and leading zeros included; no longer than any a
// person types.
const NumberPattern = /^[+-]?\d{1,40}$/;

/**
 * The fragment for the searches made so far (what each turn read, as typed), with the rule
 * chosen to make pay, if any, and how many searches it holds, or why there is none. The 0
 * that ended the searching is not one of them: a link opens at a prompt, for the class to
 * search on.
 * @param {Read[]} reads
 * @param {string} [paid] the rule's key, or '' for none
 * @returns {{ hash: string, count: number } | { refused: string }}
 */
export function linkFor(reads, paid = '') {
  const ended = reads.findIndex(read => read.kind === 'number' && read.value === 0);
  const made = (ended < 0 ? reads : reads.slice(0, ended)).filter(read => read.kind !== 'none');
  if (!made.length) return { refused: 'Nothing has been searched for yet: type a number first.' };
  // A number too long for the program is read as a word, and goes in as the number it is.
  const other = made.find(read => read.kind === 'unreadable' && !NumberPattern.test(read.text));
  if (other?.kind === 'unreadable') {
    return { refused: `Only numbers can go in a link, and "${other.text.slice(0, 20)}" is not one.` };
  }
  if (made.length > MostSearches) {
    return {
      refused:
        `A link holds at most ${MostSearches.toLocaleString('en')} searches, ` +
        `and ${made.length.toLocaleString('en')} have been made.`,
    };
  }
  const numbers = made.map(read => read.text);
  return { hash: `#${Name}${numbers.join('.')}${paid ? `&${PaidName}${paid}` : ''}`, count: numbers.length };
}

/**
 * The searches an address's fragment holds: null where it holds none, else the numbers or
 * why they are refused.
 * @param {string} hash
 * @returns {null | { numbers: string[] } | { refused: string }}
 */
export function searchesIn(hash) {
  if (!hash.startsWith(`#${Name}`)) return null;
  let text;
  try {
    text = decodeURIComponent(hash.slice(Name.length + 1).replace(new RegExp(`&${PaidName}[^&]*$`), ''));
  } catch {
    text = '\0';
  }
  const numbers = text.split('.');
  if (numbers.length > MostSearches) {
    return {
      refused:
        `This link holds ${numbers.length.toLocaleString('en')} searches, more than the ` +
        `${MostSearches.toLocaleString('en')} a link may hold, so none of them has been typed.`,
    };
  }
  if (!numbers.every(number => NumberPattern.test(number))) {
    return { refused: 'This link holds something other than numbers, so none of it has been typed.' };
  }
  return { numbers };
}

/**
 * The rule an address's fragment chooses to make pay, after its searches or alone: null
 * where it chooses none, or one not among `keys`.
 * @param {string} hash
 * @param {string[]} keys the rules a student may choose
 */
export function paidIn(hash, keys) {
  const part = hash.startsWith(`#${Name}`) ? hash.slice(hash.lastIndexOf('&') + 1) : hash.slice(1);
  if (!part.startsWith(PaidName)) return null;
  const key = part.slice(PaidName.length);
  return keys.includes(key) ? key : null;
}
