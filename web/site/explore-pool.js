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

// One simulation shared out among `count` workers, in rounds, its reports written from the
// blocks' sums once every block is in.
class SharedRun {
  /** @type {boolean | null} */
  #going = null;
  #over = false;
  #memory = 0;
  #runsBefore = 0; // the runs of the rounds done
  /** @type {BlockTotal | null} */
  #total = null;

  /**
   * @param {(at: number) => Worker} worker the pool's worker at `at`
   * @param {number} count
   * @param {Promise<WebAssembly.Module>} compiling
   * @param {string[]} args
   * @param {Replies} replies
   */
  constructor(worker, count, compiling, args, replies) {
    this.worker = worker;
    this.count = count;
    this.compiling = compiling;
    this.args = args;
    this.replies = replies;
    this.broken = replies.broken ?? replies.failed;
  }

  // The first of the shares to end the run (refused, failed or broken) speaks for all.
  /** @param {() => void} tell */
  #end(tell) {
    if (this.#over) return;
    this.#over = true;
    tell();
  }

  // Once every block is in: the reports, from the blocks' sums added in order.
  #report() {
    const { replies } = this;
    runInWorker(
      this.worker(0),
      this.compiling,
      { args: ['--total', ...this.args], input: /** @type {BlockTotal} */ (this.#total).bytes() },
      {
        done: result => this.#end(() => replies.done({ ...result, memory: Math.max(this.#memory, result.memory) })),
        failed: message => this.#end(() => replies.failed(message)),
        broken: message => this.#end(() => this.broken(message)),
      },
    );
  }

  // The blocks from `first` to RoundBlocks a worker further, every count-th to a worker.
  /** @param {number} first */
  round(first) {
    const { count } = this;
    const last = first + RoundBlocks * count;
    const round = { last, done: new Array(count).fill(0), finished: 0 };
    for (let share = 0; share < count; share++) {
      runInWorker(
        this.worker(share),
        this.compiling,
        { args: ['--share', String(first + share), String(count), String(last), ...this.args] },
        this.#shareReplies(share, round),
      );
    }
  }

  // What a share of a round tells: its progress, its blocks' sums as they come, and its end.
  /**
   * @param {number} share
   * @param {{ last: number, done: number[], finished: number }} round
   * @returns {Replies}
   */
  #shareReplies(share, round) {
    const { replies, count } = this;
    const runsDone = () => round.done.reduce((sum, runs) => sum + runs, 0);
    // The share's output from its start: its counts, then its blocks.
    const reader = new ShareReader();
    return {
      // Asked once, for all the shares, which are sent in order once compiled.
      ready: () => (this.#going ??= replies.ready ? replies.ready() : true),
      progress: ([doneHere, runs]) => {
        round.done[share] = doneHere;
        replies.progress?.([this.#runsBefore + runsDone(), runs]);
      },
      sums: bytes => {
        for (const { index, sums } of reader.read(bytes)) {
          const counts = /** @type {{ numbers: number, blocks: number }} */ (reader.counts);
          this.#total ??= new BlockTotal(counts.numbers, counts.blocks);
          this.#total.add(index, sums);
        }
      },
      done: result => {
        this.#memory = Math.max(this.#memory, result.memory);
        // Settings the computation refuses, each share refuses alike.
        if (result.status !== 0) this.#end(() => replies.done(result));
        if (this.#over || ++round.finished < count) return;
        const blocks = this.#total?.blocks ?? 0;
        if (!this.#total || this.#total.added !== Math.min(round.last, blocks)) {
          this.#end(() => replies.failed('a share of the runs brought back too few blocks'));
          return;
        }
        this.#runsBefore += runsDone();
        if (round.last < blocks) this.round(round.last);
        else this.#report();
      },
      failed: message => this.#end(() => replies.failed(message)),
      broken: message => this.#end(() => this.broken(message)),
    };
  }
}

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
    if (this.count === 1 || args.includes('--replay') || args.includes('--trace')) {
      runInWorker(this.#worker(0), compiling, { args, input }, replies);
      return;
    }
    new SharedRun(at => this.#worker(at), this.count, compiling, args, replies).round(0);
  }

  // Every worker stopped where it stands.
  terminate() {
    for (const worker of this.#workers) worker?.terminate();
    this.#workers = [];
  }
}
