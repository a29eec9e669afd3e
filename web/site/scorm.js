// The page inside a learning platform: where the platform gives a SCORM 1.2 run-time (an
// object named API on a window above the page's, or on the one that opened it), an
// exercise's score and its completion are reported through it. With none, nothing changes.

/**
 * The run-time's calls the page makes, each answering "true" or "false" as text.
 * @typedef {{ LMSInitialize(empty: string): string, LMSGetValue(name: string): string,
 *   LMSSetValue(name: string, value: string): string, LMSCommit(empty: string): string,
 *   LMSFinish(empty: string): string }} ScormApi
 */

// How far up a platform's frames the run-time may stand, as the standard's own search goes.
const MostFrames = 8;

/**
 * The run-time above `start`, or on the window that opened it; null where there is none. A
 * window of another site is not looked into: the browser refuses it, and that is no run-time.
 * @param {Window} start
 * @returns {ScormApi | null}
 */
export function findScormApi(start) {
  /** @param {Window} from */
  const above = from => {
    let at = from;
    for (let hops = 0; hops < MostFrames; hops += 1) {
      try {
        const api = /** @type {unknown} */ (Reflect.get(at, 'API'));
        if (api && typeof api === 'object' && typeof Reflect.get(api, 'LMSInitialize') === 'function')
          return /** @type {ScormApi} */ (api);
      } catch {
        return null;
      }
      if (at.parent === at) return null;
      at = at.parent;
    }
    return null;
  };
  const found = above(start);
  if (found) return found;
  try {
    return start.opener ? above(start.opener) : null;
  } catch {
    return null;
  }
}

export class ScormSession {
  #api;
  #open = false;

  /** @param {ScormApi} api */
  constructor(api) {
    this.#api = api;
  }

  // The attempt begins: begun, it is incomplete until an exercise ends.
  start() {
    this.#open = this.#api.LMSInitialize('') === 'true';
    if (!this.#open) return;
    const status = this.#api.LMSGetValue('cmi.core.lesson_status');
    if (status === 'not attempted' || status === '') this.#api.LMSSetValue('cmi.core.lesson_status', 'incomplete');
    this.#api.LMSCommit('');
    addEventListener('pagehide', () => this.finish(), { once: true });
  }

  /**
   * An exercise's score, as a share of 100, and the attempt complete.
   * @param {number} right @param {number} asked
   */
  report(right, asked) {
    if (!this.#open) return;
    this.#api.LMSSetValue('cmi.core.score.min', '0');
    this.#api.LMSSetValue('cmi.core.score.max', '100');
    this.#api.LMSSetValue('cmi.core.score.raw', String(asked ? Math.round((100 * right) / asked) : 0));
    this.#api.LMSSetValue('cmi.core.lesson_status', 'completed');
    this.#api.LMSCommit('');
  }

  finish() {
    if (!this.#open) return;
    this.#open = false;
    this.#api.LMSFinish('');
  }
}
