// The page's errors, kept in window.pageErrors for tests in engines whose driver gives no
// console log (WebDriver has none). A classic script loaded before all others, so that it
// hears from them all.
window.pageErrors = [];
// In the capture phase, to hear also of a script, style sheet or image that failed to load:
// such an error event goes to its element and does not bubble.
addEventListener(
  'error',
  event => {
    // An element that failed to load names what it asked for by its src or its href.
    const element = /** @type {{ src?: string, href?: string } | null} */ (
      event.target !== window ? event.target : null
    );
    const failed = element && (element.src || element.href);
    const where = event.filename ? ` (${event.filename}:${event.lineno})` : '';
    window.pageErrors.push(failed ? `could not load ${failed}` : `${event.message}${where}`);
  },
  true,
);
addEventListener('unhandledrejection', event => {
  window.pageErrors.push(`unhandled rejection: ${event.reason}`);
});
// Whatever the page's policy refused, a request to anywhere among it: the page asks for
// nothing it does not have, so any refusal is a fault.
addEventListener('securitypolicyviolation', event => {
  window.pageErrors.push(`refused by the page's policy (${event.effectiveDirective}): ${event.blockedURI}`);
});
