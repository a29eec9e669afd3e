// The explorer's runs on as many workers as the device has cores, up to MostWorkers: a
// simulation is shared out among them by its blocks of runs, in rounds, each worker taking
// every count-th block of a round, and its reports written from the blocks' sums added in
// order, so that its figures are those of one worker. A replay or a trace is one run, and runs on one worker.
// The workers are kept from run to run; the computation is compiled once, for all of them.
import { runInWorker } from './explore-run.js';
import { BlockTotal, ShareReader } from './explore-share.js';
import { explorerWorker } from './resources.js';

/** @typedef {import('./explore-run.js').Replies} Replies */
/** @typedef {import('./explore-worker.js').Done} Done */

// Beyond 8, the default run's 40 blocks come to 5 or fewer a worker, and each worker's own
// start (its module instantiated, its exact values worked out) weighs against what it
// saves; each also holds its own memory (a few MiB for the default run).
export const MostWorkers = 8;

// The workers a run may use: the cores the browser reports, up to MostWorkers.
// The blocks a worker runs in a round. Blocks that come back before those they follow wait
// in the page to be added, so a round holds the memory waiting to at most this many blocks
// a worker (48 KiB each with the default settings: 12 MiB on 8 workers), at the cost of each
// worker starting afresh every round (some milliseconds, against about 30 ms a block). The
// default run's 40 blocks are one round.
export const RoundBlocks = 32;

export const workerCount = () =>
  Math.max(1, Math.min(MostWorkers, Math.floor(Number(navigator.hardwareConcurrency)) || 1));

export class ExplorePool {
  /** @type {Worker[]} */
  #workers = [];

  /** @param {number} [count] */
  constructor(count = workerCount()) {
    this.count = count;
  }

  /** @param {number} at */
  #worker(at) {
    return (this.#workers[at] ??= explorerWorker());
  }

  /**
   * Runs the computation with `args` (and `input`, for a replay) as runInWorker runs it on
   * one worker, telling `replies` as one run would.
   * @param {Promise<WebAssembly.Module>} compiling
   * @param {{ args: string[], input?: string }} asked
   * @param {Replies} replies
   */
  run(compiling, { args, input }, replies) {
    const count = this.count;
    if (count === 1 || args.includes('--replay') || args.includes('--trace')) {
      runInWorker(this.#worker(0), compiling, { args, input }, replies);
      return;
    }
    /** @type {boolean | null} */
    let going = null;
    let over = false;
    let memory = 0;
    let runsBefore = 0; // the runs of the rounds done
    /** @type {BlockTotal | null} */
    let total = null;
    // The first of the shares to end the run (refused, failed or broken) speaks for all.
    const end = (/** @type {() => void} */ tell) => {
      if (over) return;
      over = true;
      tell();
    };
    const broken = replies.broken ?? replies.failed;
    // Once every block is in: the reports, from the blocks' sums added in order.
    const report = () =>
      runInWorker(
        this.#worker(0),
        compiling,
        { args: ['--total', ...args], input: /** @type {BlockTotal} */ (total).bytes() },
        {
          done: result => end(() => replies.done({ ...result, memory: Math.max(memory, result.memory) })),
          failed: message => end(() => replies.failed(message)),
          broken: message => end(() => broken(message)),
        },
      );
    // The blocks from `first` to RoundBlocks a worker further, every count-th to a worker.
    const round = (/** @type {number} */ first) => {
      const last = first + RoundBlocks * count;
      const done = new Array(count).fill(0);
      let finished = 0;
      // Each share's output from its start: its counts, then its blocks.
      const readers = Array.from({ length: count }, () => new ShareReader());
      for (let share = 0; share < count; share++) {
        runInWorker(
          this.#worker(share),
          compiling,
          { args: ['--share', String(first + share), String(count), String(last), ...args] },
          {
            // Asked once, for all the shares, which are sent in order once compiled.
            ready: () => (going ??= replies.ready ? replies.ready() : true),
            progress: ([doneHere, runs]) => {
              done[share] = doneHere;
              replies.progress?.([runsBefore + done.reduce((sum, runsDone) => sum + runsDone, 0), runs]);
            },
            sums: bytes => {
              const reader = readers[share];
              for (const { index, sums } of reader.read(bytes)) {
                const counts = /** @type {{ numbers: number, blocks: number }} */ (reader.counts);
                total ??= new BlockTotal(counts.numbers, counts.blocks);
                total.add(index, sums);
              }
            },
            done: result => {
              memory = Math.max(memory, result.memory);
              // Settings the computation refuses, each share refuses alike.
              if (result.status !== 0) end(() => replies.done(result));
              if (over || ++finished < count) return;
              const blocks = total?.blocks ?? 0;
              if (!total || total.added !== Math.min(last, blocks)) {
                end(() => replies.failed('a share of the runs brought back too few blocks'));
                return;
              }
              runsBefore += done.reduce((sum, runsDone) => sum + runsDone, 0);
              if (last < blocks) round(last);
              else report();
            },
            failed: message => end(() => replies.failed(message)),
            broken: message => end(() => broken(message)),
          },
        );
      }
    };
    round(0);
  }

  // Every worker stopped where it stands.
  terminate() {
    for (const worker of this.#workers) worker?.terminate();
    this.#workers = [];
  }
}
