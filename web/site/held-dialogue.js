// What the program wrote and the echo of what was typed, in the order they came, let out to
// the views only as far as the search on show has got: a turn's location line once its
// found cell is compared, its table line (with the prompt or the closing message after it)
// once the search is over. With no search being shown, a turn is let out whole as soon as
// it is whole. The program's bytes are never changed or reordered: only when they show.

/** @typedef {import('./dialogue-reader.js').Piece} Piece */
/**
 * What is let out: a piece of the program's output, or what was typed (its echo at the
 * terminal and its line in the plain text view) or written to standard error, which follow
 * whatever came before them.
 * @typedef {{ piece: Piece } | { echo: string, line: string }} Held
 */
/** How far the search on show has got: its found cell compared, or the search over. */
/** @typedef {'found' | 'over'} Reached */

// Let-out entries are dropped from the front of the queue once there are this many.
const Compacted = 1 << 12;

export class HeldDialogue {
  /** @type {Held[]} */
  #held = [];
  #at = 0; // let out as far as here
  #over = 0; // the turns let out whole
  /** @type {{ turn: number, reached: Reached } | null} */
  #showing = null;

  /** @param {(held: Held) => void} letOut told of each entry as it is let out, in order */
  constructor(letOut) {
    this.letOut = letOut;
  }

  reset() {
    this.#held = [];
    this.#at = this.#over = 0;
    this.#showing = null;
  }

  /** @param {Held} held */
  add(held) {
    // Nothing held back before it: out at once, as all of a long paste is with no steps shown.
    if (this.#at === this.#held.length && this.#shows(held)) {
      this.letOut(held);
      return;
    }
    this.#held.push(held);
    this.#flush();
  }

  // The search of turn `turn` has got this far on show.
  /**
   * @param {number} turn
   * @param {Reached} reached
   */
  reached(turn, reached) {
    if (reached === 'over') {
      this.#over = Math.max(this.#over, turn);
      this.#showing = null;
    } else {
      this.#showing = { turn, reached };
    }
    this.#flush();
  }

  // Everything, now: the program has ended, or its turns are no longer held back.
  all() {
    this.#over = Infinity;
    this.#showing = null;
    this.#flush();
  }

  /** @param {Held} held */
  #shows(held) {
    if (!('piece' in held)) return true;
    const { turn, kind } = held.piece;
    if (turn <= this.#over) return true;
    return this.#showing?.turn === turn && kind === 'location';
  }

  #flush() {
    const held = this.#held;
    while (this.#at < held.length && this.#shows(held[this.#at])) this.letOut(held[this.#at++]);
    if (this.#at >= Compacted) {
      this.#held = held.slice(this.#at);
      this.#at = 0;
    }
  }
}
