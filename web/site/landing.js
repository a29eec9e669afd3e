// Where a link lands: the part of the page it names is brought into sight, and kept there as
// the page settles, but only for as long as the reader has not moved on from it.

const MovingOn = ['wheel', 'touchstart', 'keydown', 'pointerdown'];

// Whether the reader is still where the link put them: no scroll, touch, key or click since.
/** @returns {() => boolean} */
export function whileUnmoved() {
  let moved = false;
  for (const type of MovingOn) addEventListener(type, () => (moved = true), { once: true, passive: true });
  return () => !moved;
}

// Runs `then` once the page has loaded, at once if it has: the browser scrolls to the
// address's fragment as it loads, and what is above a part may still be growing until then.
/** @param {() => void} then */
export function onceLoaded(then) {
  if (document.readyState === 'complete') then();
  else addEventListener('load', then, { once: true });
}
