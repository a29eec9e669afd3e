// A link that holds a sequence of searches, for a teacher to hand a class: the numbers in
// the address's fragment, parted by dots ("#searches=10.11.10.11"), typed into the program
// one to a line when the link is opened. Only numbers go in or come out; anything else is
// refused with a message, and nothing is typed.

const Name = 'searches=';
// The most searches a link holds: enough for a long prepared sequence, and an address of
// at most a few tens of kilobytes, which every browser and chat program keeps whole.
const MostSearches = 2000;
// A number as the program reads one, sign and leading zeros included; no longer than any a
// person types.
const NumberPattern = /^[+-]?\d{1,40}$/;

/**
 * The fragment for the searches typed so far (the lines as entered) and how many it holds,
 * or why there is none.
 * @param {string[]} lines
 * @returns {{ hash: string, count: number } | { refused: string }}
 */
export function linkFor(lines) {
  const numbers = lines.join(' ').split(/\s+/).filter(Boolean);
  if (!numbers.length) return { refused: 'Nothing has been searched for yet: type a number first.' };
  const other = numbers.find(number => !NumberPattern.test(number));
  if (other !== undefined) {
    return { refused: `Only numbers can go in a link, and "${other.slice(0, 20)}" is not one.` };
  }
  if (numbers.length > MostSearches) {
    return {
      refused:
        `A link holds at most ${MostSearches.toLocaleString('en')} searches, ` +
        `and ${numbers.length.toLocaleString('en')} have been made.`,
    };
  }
  return { hash: `#${Name}${numbers.join('.')}`, count: numbers.length };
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
    text = decodeURIComponent(hash.slice(Name.length + 1));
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
