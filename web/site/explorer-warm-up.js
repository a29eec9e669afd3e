// The explorer's warm-up: a short run made before a teacher's first Run, so that the Run is
// as quick as the runs after it.
/** @typedef {import('./explorer-runs.js').ExplorerRuns} ExplorerRuns */
import { program } from './resources.js';
import { ExplorerProgram } from './program-files.js';
import { fetchParts } from './explorer-parts.js';

// An engine runs a fresh program's code unoptimised at first, and optimises what runs
// often in the background: a teacher's first Run would take about a third longer than the
// next. So once the panel comes into view, and the page idles, a short run is made on the
// panel's workers, started for it, and its results dropped: what the engine optimised
// belongs to the compiled program, and the workers, their scripts loaded and run, are
// ready for Run. A Run pressed meanwhile waits the moment it takes. Left out where a run
// has been asked for already, even one that failed; a failure here is left for Run to
// meet and report.
/** @param {ExplorerRuns} runs */
function warmUp(runs) {
  const { panel } = runs;
  const draw = () => runs.draw();
  if (panel.asked || panel.warmUp !== 'none') return;
  panel.warmUp = 'running';
  draw();
  panel.warming = new Promise(resolve => {
    const end = (/** @type {'done' | 'failed'} */ state) => {
      if (state === 'failed') {
        panel.workers?.terminate();
        panel.workers = null;
      }
      panel.warmUp = state;
      panel.warming = null;
      draw();
      resolve(null);
    };
    fetchParts().then(
      ({ ExplorePool }) => {
        const workers = new ExplorePool();
        panel.workers = workers;
        workers.run(
          program(ExplorerProgram),
          { args: ['--runs', '2000'] },
          { done: ({ status }) => end(status === 0 ? 'done' : 'failed'), failed: () => end('failed') },
        );
      },
      () => end('failed'),
    );
  });
}

// The warm-up, once the panel `form` comes into view and the page idles.
/**
 * @param {HTMLFormElement} form
 * @param {ExplorerRuns} runs
 */
export function warmUpOnceSeen(form, runs) {
  // Some engines have no idle callbacks.
  const whenIdle = (/** @type {() => void} */ task) =>
    'requestIdleCallback' in window ? requestIdleCallback(task, { timeout: 1000 }) : setTimeout(task, 200);
  new IntersectionObserver((entries, observer) => {
    if (!entries.some(entry => entry.isIntersecting)) return;
    observer.disconnect();
    whenIdle(() => warmUp(runs));
  }).observe(form);
}
