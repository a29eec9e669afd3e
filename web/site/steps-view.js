// Each search played step by step in the table view, as the program makes it: every cell
// compared from the front to the back (this program never stops at a match), then the found
// number's exchange with its neighbour, or nothing for a miss. The searches are played in
// the order they were made, each against the table as it stood before it, from the turns
// the page read off the program's output; the program's reply is let out as the steps reach
// it: its location line when the found cell is compared, its next table once the search is
// over.
import { SlideTime, slide } from './table-view.js';
import { sentenceOf, stepsOf } from './step-words.js';

/** @typedef {import('./dialogue-reader.js').Turn} Turn */
/** @typedef {import('./step-words.js').Step} Step */
/** @typedef {import('./held-dialogue.js').Reached} Reached */

// Milliseconds each step stays on screen, at each speed.
/** @type {Readonly<Record<string, number>>} */
const Speeds = Object.freeze({ slow: 1400, normal: 800, fast: 300 });
// The comparisons after the match, which change nothing, go by this much faster.
const AfterMatch = 3;
// The key that takes one step: it types nothing into the program, at the terminal or in
// the field, and no browser gives it a meaning of its own.
const StepKey = 'F2';

export class StepsView {
  #on = false;
  /** @type {Turn[]} */
  #queue = []; // searches made, waiting to be played, oldest first
  /** @type {Turn | null} */
  #turn = null; // the search being played, or the last one, to play again
  #again = false; // the one being played is the last one again: its reply is out already
  #out = false; // the reply of the one being played is out: its last step is drawn
  /** @type {Step[]} */
  #steps = [];
  #at = -1; // the step shown; -1 when none is
  #timer = 0;

  /**
   * @param {{ table: HTMLElement, caption: HTMLElement, controls: HTMLElement,
   *   play: HTMLButtonElement, next: HTMLButtonElement, skip: HTMLButtonElement, speed: HTMLSelectElement,
   *   arrange: (values: number[]) => HTMLElement[],
   *   reached: (turn: Turn, reached: Reached, sentence: string | null) => void,
   *   idle: () => void, say: (words: string) => void }} parts
   * arrange(values) puts the table's cells in that order and gives them; reached(turn,
   * reached, sentence) is told how far a search has got on show, with the sentence for a
   * listener once one played through is over; idle() once no step is drawn; say(words)
   * says a step taken by hand.
   */
  constructor({ table, caption, controls, play, next, skip, speed, arrange, reached, idle, say }) {
    this.table = table;
    this.caption = caption;
    this.controls = controls;
    this.playButton = play;
    this.speed = speed;
    this.arrange = arrange;
    this.reached = reached;
    this.idle = idle;
    this.say = say;
    play.addEventListener('click', () => this.playOrPause());
    next.addEventListener('click', () => this.next());
    skip.addEventListener('click', () => this.finish());
    // Wherever the focus is, the terminal included: the key is taken before the terminal
    // could send it on to the program.
    addEventListener(
      'keydown',
      event => {
        if (event.key !== StepKey || !this.#on) return;
        event.preventDefault();
        event.stopPropagation();
        this.next();
      },
      { capture: true },
    );
    this.#state('idle');
  }

  get on() {
    return this.#on;
  }

  /** @param {boolean} on */
  set on(on) {
    this.#on = on;
    this.controls.hidden = !on;
    if (!on) this.finish();
  }

  // Whether a step is drawn on the table's cells.
  get drawing() {
    return this.#at >= 0;
  }

  // Takes a search the program has made, to be played once those before it have been.
  /** @param {Turn} turn */
  queue(turn) {
    if (!this.#on) {
      this.reached(turn, 'over', null);
      return;
    }
    if (this.#again) this.#stop();
    this.#queue.push(turn);
    if (this.#at < 0) this.#startNext(false);
  }

  // Play, or pause what plays; with nothing playing, the last search again.
  playOrPause() {
    if (this.#at < 0) {
      if (this.#turn) this.#start(this.#turn, false, true);
    } else if (this.#timer) {
      this.#pause();
    } else {
      this.#schedule();
      this.#state('playing');
    }
  }

  // One step on, and paused there, its words said; with nothing playing, the last search
  // from its start.
  next() {
    if (this.#at < 0) {
      if (this.#turn) this.#start(this.#turn, true, true);
    } else {
      this.#pause();
      this.#advance(true);
    }
    if (this.#at >= 0) this.say(this.#steps[this.#at].words);
  }

  // Ends the steps at once: every search made is over, its reply out.
  finish() {
    const playing = this.#at >= 0 && !this.#again && !this.#out ? this.#turn : null;
    const queued = this.#queue;
    this.#queue = [];
    for (const turn of playing ? [playing, ...queued] : queued) this.reached(turn, 'over', null);
    this.#stop();
  }

  // Forgets every search: the program started again.
  reset() {
    this.#queue = [];
    this.#stop();
    this.#turn = null;
  }

  /** @param {boolean} paused */
  #startNext(paused) {
    const turn = this.#queue.shift();
    if (turn) this.#start(turn, paused, false);
  }

  /**
   * @param {Turn} turn
   * @param {boolean} paused
   * @param {boolean} again
   */
  #start(turn, paused, again) {
    this.#turn = turn;
    this.#again = again;
    this.#out = false;
    this.#steps = stepsOf(turn);
    this.#at = -1;
    // Whatever the table view set sliding stops where it ends.
    for (const cell of this.arrange(turn.before)) cell.getAnimations().forEach(animation => animation.cancel());
    this.#advance(paused);
    if (this.#at < 0) return;
    if (paused) this.#state('paused');
    else {
      this.#schedule();
      this.#state('playing');
    }
  }

  // Stops where it is: the table view draws the table once the replies are out.
  #stop() {
    clearTimeout(this.#timer);
    this.#timer = 0;
    this.#again = false;
    if (this.#at < 0) return;
    this.#at = -1;
    this.caption.textContent = '';
    delete this.table.dataset.step;
    this.#state('idle');
    this.idle();
  }

  #pause() {
    clearTimeout(this.#timer);
    this.#timer = 0;
    if (this.#at >= 0) this.#state('paused');
  }

  #schedule() {
    clearTimeout(this.#timer);
    const step = this.#steps[this.#at];
    const time = Speeds[this.speed.value] ?? Speeds.normal;
    this.#timer = window.setTimeout(
      () => {
        this.#timer = 0;
        this.#advance(false);
        if (this.#at >= 0) this.#schedule();
      },
      step?.afterMatch ? time / AfterMatch : time,
    );
  }

  // The next step drawn: the reply comes out as the steps reach it, all of it with the last
  // step. Past the last, the next search starts; by hand, paused.
  /** @param {boolean} byHand */
  #advance(byHand) {
    if (this.#at + 1 >= this.#steps.length) {
      this.#stop();
      this.#startNext(byHand);
      return;
    }
    this.#at += 1;
    const step = this.#steps[this.#at];
    this.#draw(step);
    if (this.#again) return;
    const turn = /** @type {Turn} */ (this.#turn);
    if (this.#at === this.#steps.length - 1) {
      this.#out = true;
      this.reached(turn, 'over', byHand ? null : sentenceOf(turn));
    } else if (step.kind === 'found') {
      this.reached(turn, 'found', null);
    }
  }

  /** @param {Step} step */
  #draw(step) {
    const turn = /** @type {Turn} */ (this.#turn);
    const exchanged = step.kind === 'exchange';
    const before = this.arrange(turn.before);
    const from = exchanged ? new Map(before.map(cell => [cell, cell.getBoundingClientRect()])) : null;
    const cells = exchanged ? this.arrange(turn.after) : before;
    const value = turn.read.kind === 'number' ? String(turn.read.value) : null;
    const compares = step.kind === 'compare' || step.kind === 'found';
    // The cell compared, or the found number where the search leaves it.
    const marks = compares || step.kind === 'exchange' || step.kind === 'stays';
    for (const [position, cell] of cells.entries()) {
      const current = marks && step.position === position;
      const match = current && cell.dataset.value === value;
      cell.classList.remove('found');
      cell.classList.toggle('passed', (compares && position < step.position) || step.kind === 'missed');
      cell.classList.toggle('comparing', current);
      cell.classList.toggle('match', match);
      const [spoken, , place, mark] = cell.children;
      place.textContent = String(position);
      mark.textContent = match ? 'found' : current ? 'not it' : '';
      spoken.textContent = `position ${position}: ${cell.dataset.value}`;
    }
    this.caption.textContent = step.words;
    this.table.dataset.step = `${step.kind} ${step.position}`;
    if (!from || matchMedia('(prefers-reduced-motion: reduce)').matches) return;
    const duration = Math.min(SlideTime, (Speeds[this.speed.value] ?? Speeds.normal) / 2);
    for (const [cell, box] of from) slide(cell, box, duration);
  }

  /** @param {'idle' | 'playing' | 'paused'} state */
  #state(state) {
    this.table.dataset.steps = state;
    this.playButton.textContent = state === 'playing' ? 'Pause' : 'Play';
  }
}
