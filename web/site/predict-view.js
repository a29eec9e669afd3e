// The question a student answers before the program's reply shows: where the number stands
// and which two numbers exchange places, as two groups of choices (touch, keyboard and screen
// reader alike), with the verdict and the running score under them. Drawn from the turn it
// asks about; what the student chose is read back only when Check is pressed.
import { pairAt } from './predict.js';

/** @typedef {import('./dialogue-reader.js').Turn} Turn */
/** @typedef {import('./predict.js').Answer} Answer */

/**
 * @param {string} name @param {string} value @param {string} words
 */
function choice(name, value, words) {
  const label = document.createElement('label');
  const input = document.createElement('input');
  input.type = 'radio';
  input.name = name;
  input.value = value;
  label.append(input, words);
  return label;
}

export class PredictView {
  #form;
  #place;
  #exchange;
  #check;
  #question;
  #verdict;
  #score;
  /** @type {((answer: Answer) => void) | null} */
  #answered = null;

  /**
   * @param {{ form: HTMLFormElement, question: HTMLElement, place: HTMLElement,
   *   exchange: HTMLFieldSetElement, check: HTMLButtonElement, verdict: HTMLElement,
   *   score: HTMLElement }} elements
   */
  constructor({ form, question, place, exchange, check, verdict, score }) {
    this.#form = form;
    this.#question = question;
    this.#place = place;
    this.#exchange = exchange;
    this.#check = check;
    this.#verdict = verdict;
    this.#score = score;
    form.addEventListener('change', () => this.#update());
    form.addEventListener('submit', event => {
      event.preventDefault();
      const answer = this.#answer();
      const answered = this.#answered;
      if (!answer || !answered) return;
      this.hide();
      answered(answer);
    });
  }

  get asking() {
    return this.#answered !== null;
  }

  /**
   * Asks about `turn`, its number searched in the table it stood in before.
   * @param {Turn} turn
   * @param {(answer: Answer) => void} answered
   */
  ask(turn, answered) {
    const number = turn.read.kind === 'number' ? turn.read.value : 0;
    const table = turn.before;
    this.#answered = answered;
    this.#question.textContent = `You searched for ${number}. Before the program answers: where does ${number} stand, and what moves?`;
    const places = table.map((_, at) => choice('place', String(at), String(at)));
    places.push(choice('place', 'absent', 'not in the table'));
    this.#place.replaceChildren(...places);
    const exchanges = [choice('exchange', 'none', 'nothing: it is at the front')];
    for (let behind = 1; behind < table.length; behind += 1) {
      const [front, back] = pairAt(table, behind);
      exchanges.push(choice('exchange', String(behind), `${front} and ${back}`));
    }
    const legend = this.#exchange.querySelector('legend');
    this.#exchange.replaceChildren(...(legend ? [legend] : []), ...exchanges);
    this.#form.hidden = false;
    this.#update();
    this.#place.querySelector('input')?.focus();
  }

  hide() {
    this.#answered = null;
    this.#form.hidden = true;
  }

  /** @param {string} sentence */
  say(sentence) {
    this.#verdict.textContent = sentence;
  }

  // The score after the verdict, a frame later: both are statuses, and two changed in one
  // frame reached a screen reader in either order.
  /** @param {string} words */
  showScore(words) {
    requestAnimationFrame(() => setTimeout(() => (this.#score.textContent = words)));
  }

  // Where the number is not in the table, or at the front, nothing moves: the
  // second question is then answered by the first.
  #update() {
    const place = this.#chosen('place');
    const implied = place === null || place === 'absent' || place === '0';
    this.#exchange.disabled = implied;
    this.#check.disabled = place === null || (!implied && this.#chosen('exchange') === null);
  }

  /** @param {string} name */
  #chosen(name) {
    const checked = /** @type {HTMLInputElement | null} */ (this.#form.querySelector(`input[name="${name}"]:checked`));
    return checked ? checked.value : null;
  }

  /** @returns {Answer | null} */
  #answer() {
    const place = this.#chosen('place');
    if (place === null) return null;
    if (place === 'absent' || place === '0') return { place: place === 'absent' ? 'absent' : 0, exchange: 'none' };
    const exchange = this.#chosen('exchange');
    if (exchange === null) return null;
    return { place: Number(place), exchange: exchange === 'none' ? 'none' : Number(exchange) };
  }
}
