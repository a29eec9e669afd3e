// The explorer's runs as one model, which the panel is drawn from and never read back from.
// A run is prepared (its computation fetched and compiled), runs, and ends done, refused
// (the computation would not take its settings), failed or cancelled; a link's long run is
// held for Run. The workers stay for the next run, their computation compiled. The warm-up
// runs on the same workers, its results apart from the panel's.
/** @typedef {import('./explore-pool.js').ExplorePool} ExplorePool */
/** @typedef {import('./explore-run.js').Replies} Replies */
/** @typedef {import('./explore-worker.js').Done} Done */
/** @typedef {import('./explorer-parts.js').RunParts} RunParts */
import { program } from './resources.js';
import { ExplorerProgram } from './program-files.js';
import { byId } from './elements.js';
import { fetchParts, fetchedParts } from './explorer-parts.js';
import { SaidFrom, aboutTime, timeLeft } from './explorer-time.js';

/**
 * Where the panel's run stands. Held: a link's run too long to start unasked, waiting for
 * Run. Preparing: the computation being fetched and compiled for the run asked for.
 * @typedef {'idle' | 'held' | 'preparing' | 'running' | 'done' | 'refused' | 'failed' | 'cancelled'} RunState
 */
/**
 * The panel: its run's state; the workers kept between runs, their computation compiled;
 * whether a run has been asked for since the page opened; and how the warm-up went.
 * @typedef {object} Panel
 * @property {RunState} state
 * @property {ExplorePool | null} workers
 * @property {boolean} asked
 * @property {'none' | 'running' | 'done' | 'failed'} warmUp
 * @property {Promise<unknown> | null} warming the warm-up's end, while it runs
 * @property {object | null} asking the run asked for while it waits to start
 */
/**
 * What a run asked for is to do: `input` is for a replay; a run done is told to `onDone`
 * with its findings parsed from their JSON, once, or null where it wrote none.
 * @typedef {object} Then
 * @property {string} [input]
 * @property {(done: Done, findings: unknown) => void} onDone
 * @property {string} [doneWords]
 */

// The runs of the panel `form`, with the places their state and progress are shown.
export class ExplorerRuns {
  /** @type {Panel} */
  panel = { state: 'idle', workers: null, asked: false, warmUp: 'none', warming: null, asking: null };

  /** @param {HTMLFormElement} form */
  constructor(form) {
    this.form = form;
    this.shown = {
      status: byId('explore-status', HTMLElement),
      warnings: byId('explore-warnings', HTMLElement),
      estimate: byId('explore-estimate', HTMLElement),
      progress: byId('explore-progress', HTMLProgressElement),
      cancel: byId('explore-cancel', HTMLButtonElement),
    };
    this.shown.cancel.addEventListener('click', () => this.#endRun('cancelled', 'Cancelled.'));
  }

  going() {
    return this.panel.state === 'preparing' || this.panel.state === 'running';
  }

  // The model as the tests and the benchmark wait on it: they see the run's state and how
  // the warm-up went without reading the panel's words.
  draw() {
    this.form.dataset.state = this.panel.state;
    if (this.panel.warmUp !== 'none') this.form.dataset.warmUp = this.panel.warmUp;
  }

  // The state and its words shown; the words are set only when they change, so that a
  // screen reader hears each once.
  /**
   * @param {RunState} state
   * @param {string} words
   */
  enter(state, words) {
    const { shown } = this;
    this.panel.state = state;
    if (shown.status.textContent !== words) shown.status.textContent = words;
    // Cancel goes once the run is over; the keyboard's focus on it goes to Run, beside it,
    // rather than to the page's start.
    const cancelHadFocus = document.activeElement === shown.cancel;
    shown.cancel.hidden = !this.going();
    if (cancelHadFocus && shown.cancel.hidden) {
      /** @type {HTMLButtonElement} */ (this.form.querySelector('button[type=submit]')).focus();
    }
    if (!this.going()) shown.estimate.textContent = '';
    this.draw();
  }

  // The one place a run ends. Workers that failed are not kept: had their own script failed
  // to load, the connection lost, a message sent to them later would never be answered; nor
  // those of a run cancelled, every one stopped where it stands.
  /**
   * @param {'done' | 'refused' | 'failed' | 'cancelled'} state
   * @param {string} words
   */
  #endRun(state, words) {
    if (state === 'failed' || state === 'cancelled') {
      this.panel.workers?.terminate();
      this.panel.workers = null;
    }
    this.enter(state, words);
  }

  // What `runner`, the run's workers, tells the panel as the run goes.
  /**
   * @param {RunParts} parts
   * @param {ExplorePool} runner
   * @param {Then} then
   * @returns {Replies}
   */
  #replies(parts, runner, { onDone, doneWords = 'Done.' }) {
    const { shown } = this;
    // Workers since dropped (their run cancelled or replaced) have nothing more to say.
    const ours = () => this.panel.workers === runner;
    const estimate = timeLeft();
    return {
      ready: () => {
        if (!ours() || this.panel.state !== 'preparing') return false;
        this.enter('running', 'Running…');
        return true;
      },
      progress: ([done, total]) => {
        shown.progress.max = total;
        shown.progress.value = done;
        shown.estimate.textContent = estimate.after(done, total);
      },
      done: done => {
        const { status, errors } = done;
        this.form.dataset.memory = String(done.memory);
        if (status !== 0) {
          this.#endRun('refused', errors.trim() || `The computation ended with status ${status}.`);
          return;
        }
        this.#endRun('done', doneWords);
        /** @type {unknown} */
        const findings = done.json ? JSON.parse(done.json) : null;
        // What the computation noted of a run it still made (a number it skipped, say) is
        // shown with the results, from its data rather than the command line's words.
        shown.warnings.textContent = findings ? parts.warningLines(findings).join('\n') : '';
        shown.warnings.hidden = !shown.warnings.textContent;
        onDone(done, findings);
      },
      failed: message => {
        if (ours()) this.#endRun('failed', `The computation failed: ${message}`);
      },
    };
  }

  // Runs the computation with `settings` ([name, value] pairs), its parts and workers ready.
  // A run still going when another is asked for is cancelled.
  /**
   * @param {RunParts} parts
   * @param {[string, string][]} settings
   * @param {Then} then
   */
  #start(parts, settings, then) {
    if (this.going()) this.#endRun('cancelled', '');
    const runner = this.panel.workers ?? new parts.ExplorePool();
    this.panel.workers = runner;
    // For the tests and the benchmark: how many workers the run is shared among.
    this.form.dataset.workers = String(runner.count);
    this.shown.progress.value = 0;
    this.shown.warnings.hidden = true;
    this.enter('preparing', 'Running…');
    runner.run(
      program(ExplorerProgram),
      { args: settings.flatMap(([name, value]) => [`--${name}`, value]), input: then.input },
      this.#replies(parts, runner, then),
    );
  }

  // Runs the computation with `settings` ([name, value] pairs), as `then` asks. What the run
  // waits for first: what makes it, where that is still to be fetched, and a warm-up under
  // way, whose workers it then takes over, ready. Shown as preparing meanwhile; the run goes
  // on from there unless another has been asked for, or this one cancelled, meanwhile.
  /**
   * @param {[string, string][]} settings
   * @param {Then} then
   */
  run(settings, then) {
    const { panel } = this;
    panel.asked = true;
    const parts = fetchedParts();
    if (parts && !panel.warming) {
      panel.asking = null;
      this.#start(parts, settings, then);
      return;
    }
    const first = parts ? panel.warming : fetchParts();
    if (this.going()) this.#endRun('cancelled', '');
    this.enter('preparing', 'Running…');
    const asked = (panel.asking = {});
    first?.then(
      () => panel.asking === asked && panel.state === 'preparing' && this.run(settings, then),
      error => panel.asking === asked && this.#endRun('failed', `The computation failed: ${error.message}`),
    );
  }

  // The time a run would take (`seconds`), said as the settings change, where it is long
  // enough to matter; a run going on says its own time left instead.
  /** @param {() => number} seconds */
  sayEstimate(seconds) {
    if (this.going()) return;
    if (this.panel.state === 'held') this.enter('idle', '');
    const said = seconds();
    this.shown.estimate.textContent = said >= SaidFrom ? `A run of these settings would take ${aboutTime(said)}.` : '';
  }

  // The run's progress brought into sight, while it goes on.
  showProgress() {
    if (this.going()) this.shown.progress.scrollIntoView({ block: 'center' });
  }
}
