// The teacher's guide inside the page, shown while the address ends in #teaching: the step a
// link of it was followed from is remembered for the tab, so that Back comes to that step
// again, whether the link opened a part of the page or the page afresh with a run's settings;
// and the guide, once shown, opens at that step, or at its top.

import { onceLoaded, whileUnmoved } from './landing.js';

const Remembered = 'transposition-search.guide-step';

/**
 * The step a link stands in: the heading of the step before it.
 * @param {Element} link
 * @param {HTMLElement} guide
 */
function stepOf(link, guide) {
  let block = link;
  while (block.parentElement && block.parentElement !== guide) block = block.parentElement;
  for (let before = block.previousElementSibling; before; before = before.previousElementSibling) {
    if (before.tagName === 'H3' && before.id) return before.id;
  }
  return null;
}

// The tab's memory, where the browser allows it; a page without it opens the guide at its top.
const rememberedStep = () => {
  try {
    return sessionStorage.getItem(Remembered);
  } catch {
    return null;
  }
};
/** @param {string} step */
const rememberStep = step => {
  try {
    sessionStorage.setItem(Remembered, step);
  } catch {
    // Back opens the guide at its top.
  }
};

/** @param {HTMLElement} guide */
export function setUpGuide(guide) {
  // Shown by the address as well as by :target, which WebKit leaves unset when Back loads
  // the page afresh from a file.
  const mark = () => guide.toggleAttribute('data-open', location.hash === '#teaching');
  mark();
  addEventListener('hashchange', mark);
  guide.addEventListener('click', event => {
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    const step = link && stepOf(link, guide);
    if (step) rememberStep(step);
  });
  // The page keeps to the step itself when it comes back to one: the browser's own memory of
  // where the page was scrolled is of a page laid out before the program and the explorer
  // had filled it.
  if (location.hash === '#teaching' && rememberedStep()) history.scrollRestoration = 'manual';

  // Shows the guide where its reader was, and takes the keyboard's focus there: now, and once
  // the page has loaded, when the guide is sure to be shown (the browser applies the
  // address's fragment as it loads) and all above it laid out (the program's terminal, the
  // explorer's fields), unless the reader has gone on meanwhile; and for a moment after, as
  // what stands above it settles (the cost line's words come after a replay), since WebKit
  // keeps the page's scroll where it was, not with what was in sight.
  const open = () => {
    if (location.hash !== '#teaching') return;
    const at = document.getElementById(rememberedStep() ?? '') ?? guide;
    const unmoved = whileUnmoved();
    const show = () => {
      if (!unmoved() || location.hash !== '#teaching') return;
      at.tabIndex = -1;
      at.focus({ preventScroll: true });
      at.scrollIntoView({ block: 'start' });
    };
    show();
    const again = new ResizeObserver(() => requestAnimationFrame(show));
    again.observe(document.body);
    onceLoaded(() => {
      requestAnimationFrame(show);
      setTimeout(() => again.disconnect(), 2000);
    });
  };
  // A page brought back from the browser's memory by Back loads nothing, and would stand
  // where the link was followed, which in a long step is below the step's heading.
  addEventListener('pageshow', event => {
    mark();
    if (event.persisted) open();
  });
  return { open };
}
