// A simulation shared out among workers: each share of its blocks of runs comes back as the
// blocks' sums, which are added here in the blocks' order, as the native tool adds them on
// any number of threads, so that the figures are its figures on any number of workers.
import { RunSumsGreatestAt, RunSumsLeastAt, RunSumsNumbers, RunSumsSquaresAt, RunSumsSumAt } from './contract.js';

const NumberBytes = 8;

// A share's output, read as it comes, in pieces of any length: the count of numbers in a
// block's sums and the count of blocks, then each block of the share, its index first.
export class ShareReader {
  #held = new Uint8Array(0);
  /** @type {{ numbers: number, blocks: number } | null} */
  counts = null;

  /**
   * The blocks completed by `bytes`.
   * @param {Uint8Array} bytes
   * @returns {{ index: number, sums: Float64Array }[]}
   */
  read(bytes) {
    const held = new Uint8Array(this.#held.length + bytes.length);
    held.set(this.#held);
    held.set(bytes, this.#held.length);
    const view = new DataView(held.buffer);
    let at = 0;
    const number = () => {
      const value = view.getFloat64(at, true);
      at += NumberBytes;
      return value;
    };
    if (!this.counts && held.length >= 2 * NumberBytes) this.counts = { numbers: number(), blocks: number() };
    /** @type {{ index: number, sums: Float64Array }[]} */
    const blocks = [];
    const record = this.counts ? (this.counts.numbers + 1) * NumberBytes : Infinity;
    while (held.length - at >= record) {
      const index = number();
      const sums = new Float64Array(/** @type {{ numbers: number }} */ (this.counts).numbers);
      for (let part = 0; part < sums.length; part++) sums[part] = number();
      blocks.push({ index, sums });
    }
    this.#held = held.slice(at);
    return blocks;
  }
}

// Every block's sums added in the blocks' order, whichever share brings each: a block that
// comes early waits for those before it.
export class BlockTotal {
  #next = 0;
  /** @type {Map<number, Float64Array>} */
  #early = new Map();
  #total;

  /** @param {number} numbers @param {number} blocks */
  constructor(numbers, blocks) {
    this.blocks = blocks;
    // As a sum of no runs stands: nothing added, the least and the greatest not yet seen.
    this.#total = new Float64Array(numbers);
    for (let at = 0; at < numbers; at += RunSumsNumbers) {
      this.#total[at + RunSumsLeastAt] = Infinity;
      this.#total[at + RunSumsGreatestAt] = -Infinity;
    }
  }

  /** @param {number} index @param {Float64Array} sums */
  add(index, sums) {
    this.#early.set(index, sums);
    for (let next = this.#early.get(this.#next); next; next = this.#early.get(this.#next)) {
      this.#early.delete(this.#next);
      this.#addInOrder(next);
      this.#next += 1;
    }
  }

  // How many blocks have been added, all those before the first still to come.
  get added() {
    return this.#next;
  }

  get complete() {
    return this.#next === this.blocks;
  }

  // The total as the computation reads it back.
  bytes() {
    const bytes = new Uint8Array(this.#total.length * NumberBytes);
    const view = new DataView(bytes.buffer);
    this.#total.forEach((value, at) => view.setFloat64(at * NumberBytes, value, true));
    return bytes;
  }

  // As the computation adds two sums: the least kept unless the other is less, the
  // greatest unless the other is greater (so a tie keeps the first, as std::min does).
  /** @param {Float64Array} sums */
  #addInOrder(sums) {
    const total = this.#total;
    for (let at = 0; at < total.length; at += RunSumsNumbers) {
      total[at + RunSumsSumAt] += sums[at + RunSumsSumAt];
      total[at + RunSumsSquaresAt] += sums[at + RunSumsSquaresAt];
      const least = sums[at + RunSumsLeastAt];
      if (least < total[at + RunSumsLeastAt]) total[at + RunSumsLeastAt] = least;
      const greatest = sums[at + RunSumsGreatestAt];
      if (total[at + RunSumsGreatestAt] < greatest) total[at + RunSumsGreatestAt] = greatest;
    }
  }
}
