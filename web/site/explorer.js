// The explorer's panel: a teacher sets the pattern, runs it in a worker, and gets the
// chart, the table and the files; the URL holds the settings, so a link opens the same run.
// Everything from the URL, the computation or a replay is shown as text, never as HTML.
// Its parts are wired together here: the form, the runs, the results and the warm-up; what
// makes a run and shows its findings is fetched apart, when first wanted.
import { byId } from './elements.js';
import { whileUnmoved, onceLoaded } from './landing.js';
import settingsList from './settings.js';
import { LearningRules } from './learning-rules.js';
import { fetchedParts, prepareRuns } from './explorer-parts.js';
import { UnreadableSettings, explorerForm } from './explorer-form.js';
import { LinkRunsUnasked, aboutTime, estimatedSeconds } from './explorer-time.js';
import { ExplorerRuns } from './explorer-runs.js';
import { warmUpOnceSeen } from './explorer-warm-up.js';
/** @typedef {import('./explorer-results.js').ExplorerResults} ExplorerResults */
/** @typedef {import('./explorer-parts.js').RunParts} RunParts */

export { prepareRuns };

// The searches typed here are not in the address: it is cleared of a simulation's
// settings, so that no link from it claims to open this replay, and the page says how to
// bring them back.
const ReplayDone =
  'Done: these are the searches typed on this page. To have them again another time, press Link to these searches, keep the address, and press Replay my searches there.';

/**
 * A replay of the searches `typed` on the page, and then their trace.
 * @param {string[]} typed
 * @param {ExplorerRuns} runs
 * @param {() => ExplorerResults} results the results' part, once a run is done
 */
function replay(typed, runs, results) {
  const numbers = typed.join('\n');
  // Nothing typed yet: said in the page's words, not the computation's.
  if (!numbers.trim()) {
    runs.enter('refused', 'There is nothing to replay yet: type some numbers into the program above first.');
    return;
  }
  history.replaceState(null, '', `${location.pathname}#explorer`);
  runs.run([['replay', '-']], {
    input: numbers,
    doneWords: ReplayDone,
    onDone: (result, findings) => {
      // A replay's searches are few: the trace below shows every one of them, as many as
      // the explorer's list of settings lets a trace show.
      results().showResults(result, findings, { everySearchElsewhere: true });
      const mostTraced = settingsList.find(setting => setting.name === 'trace')?.max;
      runs.run(
        [
          ['replay', '-'],
          ['trace', String(mostTraced)],
        ],
        { input: numbers, doneWords: ReplayDone, onDone: (_, trace) => results().showTrace(trace) },
      );
    },
  });
}

// A shared link: its settings go to the computation as they stand, to be checked there
// as the command line checks them; the form shows them where it can.
/**
 * @param {ReturnType<typeof explorerForm>} fields
 * @param {ExplorerRuns} runs
 * @param {(linked: [string, string][]) => void} runLinked
 */
function openLink(fields, runs, runLinked) {
  const linked = [...new URLSearchParams(location.search)];
  if (!linked.length) return;
  const unknown = linked.find(([name]) => !fields.known.has(name));
  if (unknown) {
    runs.enter('refused', `The link's setting "${unknown[0].slice(0, 40)}" is not one the explorer has.`);
    return;
  }
  // A long run waits for Run: the link may be a mistake, or meant for another computer.
  // What the fields cannot hold, or hold out of range, goes to the computation at once,
  // which refuses it in a moment with its words.
  const readable = fields.showLinked(linked);
  const seconds = estimatedSeconds(fields.formSettings());
  if (readable && seconds >= LinkRunsUnasked) {
    runs.enter(
      'held',
      `This run is long: it would take ${aboutTime(seconds)} on a typical computer, so it has not been started. ` +
        'Press Run to start it anyway, or ask for fewer runs or searches.',
    );
    return;
  }
  runLinked(linked);
}

/**
 * @param {object} page
 * @param {() => string[]} page.typed the searches typed on the page, for a replay
 */
export function setUpExplorer({ typed }) {
  const form = byId('explorer', HTMLFormElement);
  // The race is between the rules that learn the order as they go, named as the reports
  // name them.
  byId('explore-guess', HTMLSelectElement).append(...LearningRules.map(({ key, name }) => new Option(name, key)));
  const fields = explorerForm(form);
  const runs = new ExplorerRuns(form);
  // The results' part comes with what makes a run, and is set up as the first run is done.
  /** @type {ExplorerResults | null} */
  let shownResults = null;
  const results = () => {
    const { ExplorerResults } = /** @type {RunParts} */ (fetchedParts());
    return (shownResults ??= new ExplorerResults());
  };
  /**
   * A run of the settings; one a link asked for brings its results into sight, chart first,
   * unless the reader has moved on meanwhile.
   * @param {[string, string][]} settings
   * @param {{ fromLink?: boolean }} [options]
   */
  const runSettings = (settings, { fromLink = false } = {}) => {
    shownResults?.hide();
    const unmoved = fromLink ? whileUnmoved() : () => false;
    runs.run(settings, {
      onDone: (done, findings) => {
        results().showResults(done, findings);
        if (fromLink) results().land(unmoved);
      },
    });
    // Its progress in sight while it goes on, the page laid out in full.
    if (fromLink) onceLoaded(() => unmoved() && runs.showProgress());
  };

  const sayEstimate = () =>
    runs.sayEstimate(() => (form.checkValidity() ? estimatedSeconds(fields.formSettings()) : 0));
  form.addEventListener('input', sayEstimate);
  form.addEventListener('change', event => {
    if (event.target === fields.control('pattern')) fields.showSettingsOf();
    sayEstimate();
  });
  form.addEventListener('submit', event => {
    event.preventDefault();
    const settings = fields.formSettings();
    history.replaceState(null, '', `?${new URLSearchParams(settings)}#explorer`);
    runSettings(settings);
  });
  byId('explore-replay', HTMLButtonElement).addEventListener('click', () => replay(typed(), runs, results));
  // A page whose list of settings cannot be read has no form to run: it says so and does
  // not offer Run, rather than send the computation settings it cannot show.
  if (!fields.fields.length) {
    /** @type {HTMLButtonElement} */ (form.querySelector('button[type=submit]')).disabled = true;
    runs.enter('failed', UnreadableSettings);
    return;
  }
  warmUpOnceSeen(form, runs);
  fields.showSettingsOf();
  openLink(fields, runs, linked => runSettings(linked, { fromLink: true }));
}
