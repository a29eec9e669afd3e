// The page: the program at a terminal or as plain text, the table beside it, and a fresh
// start at its end.
import { Terminal } from './xterm/xterm.mjs';
import { SearchProgram, ExplorerProgram } from './program-files.js';
import { FitAddon } from './xterm/addon-fit.mjs';
import { CookedInput } from './cooked-input.js';
import { DialogueReader } from './dialogue-reader.js';
import { HeldDialogue } from './held-dialogue.js';
import { TerminalWriter } from './terminal-writer.js';
import { TableView } from './table-view.js';
import { StepsView } from './steps-view.js';
import { linkFor, paidIn, searchesIn } from './search-link.js';
import { CostLine } from './cost-line.js';
import { PaidRules, paidRule } from './learning-rules.js';
import { TextView, lastLinesOf } from './text-view.js';
import { OutputText } from './output-text.js';
import { Announcer } from './announcer.js';
import { Preferences, remember, remembered } from './preferences.js';
import { prepareRuns, setUpExplorer } from './explorer.js';
import { setUpGuide } from './guide.js';
import { asks, scoreWords, verdictOn } from './predict.js';
import { exerciseIn, summaryOf } from './exercise.js';
import { ExerciseView } from './exercise-view.js';
import { ScormSession, findScormApi } from './scorm.js';
import { PredictView } from './predict-view.js';
import { onceLoaded, whileUnmoved } from './landing.js';
import { BadDescriptor, runCommand } from './wasi-host.js';
import { explorerWorker, program as compiledProgram } from './resources.js';
import { byId } from './elements.js';
import { TableSize } from './contract.js';

// Compiling runs beside the terminal's set-up.
const compiling = compiledProgram(SearchProgram);
const page = document.body;
const element = (/** @type {string} */ id) => byId(id, HTMLElement);
const status = element('status');
const again = byId('again', HTMLButtonElement);
const announcer = new Announcer(element('spoken'));
const table = new TableView({ cells: element('cells'), location: element('location') });
// The numbers the page tells a student to type, the table's own.
element('table-size').textContent = String(TableSize);

/** @typedef {import('./dialogue-reader.js').Turn} Turn */
/** @typedef {import('./exercise.js').Exercise & { answered: import('./exercise.js').Answered[] }} Exercise */
/** @typedef {import('./number-reading.js').Read} Read */
/** @typedef {import('./announcer.js').Written} Written */
// The page as a model: the program's state, the reads it has made and the turns it has
// taken, how the dialogue is shown and in what size of type, and how far those turns are
// shown: the last one shown whole (null before the first), and what each turn taken read,
// for the cost line and the link to the searches; and the rule chosen to make pay. The
// body's attributes are drawn from it, for the styles and the tests, and never read back.
/**
 * What the program is doing: loading, running a turn, waiting for what is typed, working
 * through a paste, ended with its exit status, or failed to load.
 * @typedef {'loading' | 'running' | 'waiting' | 'pasting' | 'ended' | 'failed'} ProgramState
 */
/**
 * @type {{ state: ProgramState, reads: number, view: View, type: TypeSize, steps: StepsShown,
 *   predict: StepsShown, turns: number, start: number[] | null, shown: Turn | null, read: Read[],
 *   predicting: Turn[], score: { right: number, asked: number }, exercise: Exercise | null,
 *   paid: string }}
 */
const model = {
  state: 'loading',
  reads: 0,
  view: 'terminal',
  type: 'normal',
  steps: 'off',
  predict: 'off',
  turns: 0,
  start: null,
  shown: null,
  read: [],
  // The turns held back for a prediction, in order, the first of them asked about; and how
  // many predictions were right of those answered.
  predicting: [],
  score: { right: 0, asked: 0 },
  // The exercise a link set, with the answers given so far.
  exercise: null,
  // The key of the rule chosen to make pay, '' for none.
  paid: '',
};
let flooded = false; // so many came at once that the rest of them are shown as they come
let tableDue = false; // the table is to be drawn again from the model
let sayDue = false; // a turn's reply is out, and is to be said
const closing = () => model.shown?.last ?? false;

// The dialogue is heard from one place: the hidden log at the terminal, the transcript (a
// live log itself) in the plain text view.
const hearInView = () => announcer.heard(model.view !== 'text');
hearInView();

// The terminal's type in each size, and the widths below which a terminal could not hold
// the prompt's 60 columns at that size, its box's margins included.
/** @typedef {import('./preferences.js').TypeSize} TypeSize */
/** @typedef {import('./preferences.js').View} View */
/** @typedef {import('./preferences.js').StepsShown} StepsShown */
/** @type {Record<TypeSize, number>} */
const FontSizes = { normal: 16, large: 28 };
/** @type {Record<TypeSize, string>} */
const TooNarrow = { normal: '(max-width: 40rem)', large: '(max-width: 68rem)' };

const terminal = new Terminal({
  convertEol: true, // the program ends its lines with "\n" alone
  cursorBlink: true,
  fontSize: FontSizes.normal,
  scrollback: 10000,
});
// Tab leaves the terminal as it leaves any other control: the program reads a tab as no
// more than a space, and a keyboard must never be trapped in the terminal. The platform's
// paste keys paste, as in any text box: xterm would send Ctrl+V to the program as a control
// character and stop the browser's paste, whose text xterm then takes from its textarea.
// The key is read as V by its label or, on a layout without a Latin V, by its place.
const isPasteKey = (/** @type {KeyboardEvent} */ event) =>
  (event.ctrlKey || event.metaKey) && !event.altKey && (event.key.toLowerCase() === 'v' || event.code === 'KeyV');
// Tab is the browser's, to move the focus on: known by its place too, as WebKit names the
// key of Shift+Tab "Unidentified".
const isTab = (/** @type {KeyboardEvent} */ event) => event.key === 'Tab' || event.code === 'Tab';
terminal.attachCustomKeyEventHandler(event => !isTab(event) && !isPasteKey(event));
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(element('terminal'));
// Named for what it is to the student, not for what it is to the page.
terminal.textarea?.setAttribute('aria-label', "The program's input: type a number and press Enter");
// The terminal fills its box, as a console window does; its width in columns is shown on
// the element, for whoever needs to know where its lines wrap. A hidden box has no size.
const fitToBox = () => {
  if (!element('terminal').clientWidth) return;
  fit.fit();
  element('terminal').dataset.columns = String(terminal.cols);
};
new ResizeObserver(fitToBox).observe(element('terminal'));

/** @type {CookedInput | null} */
let input = null;
let pasteToldAt = 0; // when the status line last said how far a paste had got
/** @type {CookedInput | null} */
let lastInput = null; // the one typed into last, for the explorer to replay
// The lines typed into it: what the explorer replays, and what a link holds.
const typed = () => lastInput?.entered ?? [];
const cost = new CostLine({
  line: element('cost'),
  pay: element('pay-words'),
  paid: () => model.paid,
  meaning: byId('cost-meaning', HTMLDetailsElement),
  meaningBody: element('cost-defined'),
  // The numbers of the turns shown: turns are numbered from 1, in the order read.
  searched: () =>
    model.read.slice(0, model.shown?.number ?? 0).flatMap(read => (read.kind === 'number' ? [String(read.value)] : [])),
  worker: explorerWorker,
  program: () => compiledProgram(ExplorerProgram),
});
// Make it pay: the rules a student may choose, those that learn as they go.
const paidChoice = byId('pay-rule', HTMLSelectElement);
paidChoice.append(...PaidRules.map(({ key, name }) => new Option(name, key)));
/** @param {string} key */
function choosePaid(key) {
  model.paid = key;
  paidChoice.value = key;
  cost.chosen();
}
paidChoice.addEventListener('change', () => choosePaid(paidChoice.value));
const textView = new TextView({
  transcript: element('transcript'),
  form: byId('line-form', HTMLFormElement),
  field: byId('line', HTMLTextAreaElement),
  end: byId('end-input', HTMLButtonElement),
  line: text => type(`${text}\r`),
  // What Ctrl-D does: a line that stands goes as it is, and the next Ctrl-D ends the input.
  endInput: text => type(text ? `${text}\x04\x04` : '\x04'),
});

// What the echo and the program wrote, once let out, held until it can go out in one piece.
// The plain text view gets the lines as entered rather than the echo of each key and each
// erasure.
const toTerminal = new TerminalWriter(terminal);
/** @type {Written[]} */
let heldText = [];
let decoder = new OutputText();
// What the hidden transcript is sent when it is shown again: no more than the terminal
// keeps, so that a long paste at the terminal does not pile up behind it; and how many
// pieces it may hold before it is cut to that.
const TranscriptKeeps = 10000 + 200;
const HiddenPieces = 256 * 1024;
// How often the transcript is written to while a long paste goes on, in milliseconds.
const TranscriptEvery = 500;
let transcriptWrittenAt = -Infinity;

// The program's output is read once, into pieces and turns; what it wrote and what was
// typed are let out to the views in the order they came, each turn's reply as far as its
// steps have got.
const dialogue = new HeldDialogue(letOut => {
  if (!('piece' in letOut)) {
    toTerminal.add(letOut.echo);
    if (letOut.line) heldText.push({ text: letOut.line });
    return;
  }
  const { piece } = letOut;
  toTerminal.add(piece.text);
  heldText.push(piece);
  announcer.feed(piece);
  if (piece.kind === 'table' && piece.turn === 0) {
    model.start = piece.table;
    tableDue = true;
  }
});
const steps = new StepsView({
  table: element('table'),
  caption: element('step'),
  controls: element('steps-controls'),
  play: byId('steps-play', HTMLButtonElement),
  next: byId('steps-next', HTMLButtonElement),
  skip: byId('steps-skip', HTMLButtonElement),
  speed: byId('steps-speed', HTMLSelectElement),
  arrange: values => table.arrange(values),
  reached(turn, reached, sentence) {
    dialogue.reached(turn.number, reached);
    if (reached === 'over') {
      model.shown = turn;
      tableDue = true;
      if (sentence) announcer.also(sentence);
      sayDue = true;
    }
    if (steps.on) showSoon();
  },
  // The table as the searches shown left it, at once: a key that ends the steps finds the
  // table as the program has it.
  idle() {
    tableDue = true;
    drawTable();
    showSoon();
  },
  say: words => announcer.say(words),
});

// Keys from either view; a line entered wakes the program, which writes its reply before it
// waits again, and the echo waits for the reply, so that both reach the screen together
// (the input says when to show, in `waiting`).
/** @param {string} keys */
function type(keys) {
  // The next number never waits for a prediction, or the steps, of the last; what is
  // typed after a flood of searches is predicted again.
  releasePredictions();
  flooded = false;
  steps.finish();
  input?.type(keys);
}
// Nothing typed is no keys: the page itself says the student acted, by sending nothing.
terminal.onData(keys => keys && type(keys));
// The field sends its line only at Enter, but there too the next number's first key ends
// the last one's steps, as at the terminal.
byId('line', HTMLTextAreaElement).addEventListener('input', () => {
  releasePredictions();
  steps.finish();
});

// Launched by a learning platform: the attempt is told of, and without an exercise in the
// address the page sets its own, ten searches drawn for the student.
const scormApi = findScormApi(window);
const scorm = scormApi ? new ScormSession(scormApi) : null;
scorm?.start();

// The most searches held for predictions at once: a line of a few numbers is asked about
// number by number; a paste beyond this is shown as it comes.
const MostHeld = 20;
// Predict: a search's reply is held until the student has said where the number stands and
// which two numbers exchange places; the turns after it wait behind it, so that nothing shows out of order.
const predictView = new PredictView({
  form: byId('predict', HTMLFormElement),
  question: element('predict-question'),
  place: element('predict-place'),
  exchange: byId('predict-exchange', HTMLFieldSetElement),
  check: byId('predict-check', HTMLButtonElement),
  verdict: element('predict-verdict'),
  score: element('predict-score'),
});
function askNext() {
  const held = model.predicting;
  while (held.length && !(model.predict === 'on' && asks(held[0]))) steps.queue(/** @type {Turn} */ (held.shift()));
  const turn = held[0];
  if (!turn || predictView.asking) return;
  predictView.ask(turn, answer => {
    const verdict = verdictOn(turn, answer);
    model.score.asked += 1;
    if (verdict.right) model.score.right += 1;
    predictView.say(verdict.sentence);
    predictView.showScore(scoreWords(model.score));
    held.shift();
    steps.queue(turn);
    exerciseAnswered(turn, answer, verdict);
    askNext();
    // Drawn in the next frame: the program waited for its next number long before. The
    // terminal parses a write at once only just after the student's input, and otherwise in
    // a task the browser runs after its next frame; pressing Check is that input.
    terminal.input('', true);
    showNow();
    if (!predictView.asking) focusInput();
  });
}
const exerciseView = new ExerciseView({
  section: element('exercise'),
  progress: element('exercise-progress'),
  seed: element('exercise-seed'),
  summary: element('exercise-summary'),
  missed: element('exercise-missed'),
  rows: element('exercise-rows'),
  file: byId('exercise-csv', HTMLAnchorElement),
});
// An exercise goes on a search at a time: each answered one is kept, the next typed, and
// after the last the summary is shown.
/**
 * @param {Turn} turn
 * @param {import('./predict.js').Answer} answer
 * @param {import('./predict.js').Verdict} verdict
 */
function exerciseAnswered(turn, answer, verdict) {
  const exercise = model.exercise;
  if (!exercise || exercise.answered.length >= exercise.searches.length) return;
  exercise.answered.push({ number: turn.read.kind === 'number' ? turn.read.value : 0, answer, verdict });
  const done = exercise.answered.length;
  if (done < exercise.searches.length) {
    type(`${exercise.searches[done]}\r`);
    exerciseView.at(done + 1, exercise.searches.length);
    return;
  }
  const summary = summaryOf(exercise.answered);
  exerciseView.end(summary, exercise.seed);
  scorm?.report(summary.right, summary.asked);
}
// The exercise from its first search, with Predict on for it (not remembered).
function startExercise() {
  const exercise = model.exercise;
  if (!exercise) return;
  exercise.answered = [];
  setPredict('on');
  exerciseView.begin(exercise.searches.length, exercise.seed);
  type(`${exercise.searches[0]}\r`);
}

// Everything held for a prediction, shown at once and left unanswered: the student typed on,
// turned Predict off, or the program ended.
function releasePredictions() {
  predictView.hide();
  const held = model.predicting;
  if (!held.length) return;
  model.predicting = [];
  for (const turn of held) steps.queue(turn);
  showSoon();
}

/** @returns {DialogueReader} */
const newReader = () =>
  new DialogueReader({
    piece: piece => dialogue.add({ piece }),
    turn(turn) {
      model.turns = turn.number;
      model.read.push(turn.read);
      if (model.predict === 'on' && !flooded && (model.predicting.length || asks(turn))) {
        model.predicting.push(turn);
        // A paste of many numbers is not a question each: it is shown as the program answered.
        if (model.predicting.length > MostHeld) {
          flooded = true;
          releasePredictions();
          predictView.say(
            `More than ${MostHeld} searches came at once, too many to predict one by one: they are shown as the program answered them. Type a number at a time to predict again.`,
          );
          return;
        }
        askNext();
      } else {
        steps.queue(turn);
      }
    },
  });
let reader = newReader();

// `drawn` runs once the view shown has drawn it all. A hidden terminal is written to only
// when it is shown again: it would cost the text view a frame or two every turn.
// The table is drawn from the last turn shown whole: a long paste runs many turns between
// two frames, and the table shows how the last one left the numbers, its cells sliding from
// where they were last drawn.
/**
 * @param {() => void} [drawn]
 * @param {boolean} [more] more of a long paste is to come
 */
function show(drawn, more = false) {
  // The hidden transcript is written to only when shown, as the hidden terminal is: building
  // it line by line cost a long paste at the terminal more than the terminal itself. While
  // a long paste goes on, the transcript is written to twice a second: what comes in
  // between is then cut to the lines the transcript keeps, where every frame's lines would
  // be laid out, and most of them soon dropped.
  const now = performance.now();
  if (model.view === 'text' && !(more && now - transcriptWrittenAt < TranscriptEvery)) {
    textView.write(lastLinesOf(heldText, TranscriptKeeps));
    heldText = [];
    transcriptWrittenAt = now;
  } else if (heldText.length > HiddenPieces) {
    heldText = lastLinesOf(heldText, TranscriptKeeps);
  }
  drawTable({ slides: !more });
  if (model.view === 'text') {
    toTerminal.keepWhileHidden();
    if (drawn) requestAnimationFrame(drawn);
    return;
  }
  toTerminal.send(drawn, more);
}

// The table as the model has it, unless the steps are drawing on it.
// While more of a long paste is to come, the table changes every frame and its cells do not
// slide: a slide would be cut short by the next frame, and measuring where the cells stand
// lays the page out, twice a frame.
/** @param {{ slides?: boolean }} [options] */
function drawTable({ slides = true } = {}) {
  if (!tableDue || steps.drawing) return;
  tableDue = false;
  if (model.shown) table.show(model.shown, { slides });
  else if (model.start) table.start(model.start);
}

// What the status line says while the program waits: for a number, or, once searching has
// ended, for the Enter that closes it.
const Waiting = {
  number: 'Waiting for you to type a number and press Enter.',
  closing: 'The program waits for you to press Enter to finish.',
};

// For the tests: the turns the program has taken, and how many of them are on screen whole,
// as the model had them when what is now drawn was sent to be drawn.
/** @param {{ turns: number, shown: number }} drawn */
function drawTurns({ turns, shown }) {
  page.dataset.turns = String(turns);
  page.dataset.shown = String(shown);
}
const turnsNow = () => ({ turns: model.turns, shown: model.shown?.number ?? 0 });

// After a search's steps have let out more of its reply: shown, then said, and the cost so
// far and the status line brought up to it. Once a frame, however many came in it.
let showWanted = false;
function showSoon() {
  if (showWanted) return;
  showWanted = true;
  requestAnimationFrame(() => {
    showWanted = false;
    showNow();
  });
}

function showNow() {
  const turns = turnsNow();
  show(() => {
    drawTurns(turns);
    // Once a search is over: its location line alone, out at the found cell, is said
    // with the rest of the reply.
    if (sayDue) announcer.speak();
    sayDue = false;
    setTimeout(() => cost.searched());
    if (model.state === 'waiting') announce('waiting', closing() ? Waiting.closing : Waiting.number);
  });
}

// Tests learn what the program is doing from the body's state; the status line says it
// in words, changed only when the words change, so a screen reader hears each once.
/**
 * @param {ProgramState} state
 * @param {string} [text]
 */
function announce(state, text) {
  model.state = state;
  page.dataset.state = state;
  if (text && status.textContent !== text) status.textContent = text;
}

function focusInput() {
  if (model.view === 'text') element('line').focus();
  else terminal.focus();
}
// Whether the focus is in a view's input (its field and buttons, or the terminal), or in
// either: a view's input, once hidden, may hold the focus until the browser takes it away.
const inInput = (/** @type {View} */ view) =>
  element(view === 'text' ? 'line-form' : 'terminal').contains(document.activeElement);
const inputHasFocus = () => inInput('text') || inInput('terminal');

// The line typed on, and the newest output just above it, are kept in sight as the
// dialogue grows and when the view or the type changes: in a short window, in large type or
// zoomed, they would otherwise go below the fold. Only while the student is at the input
// (or has just used a switch, which stays in sight too where there is room): someone
// reading elsewhere on the page is never pulled back. What fits is kept in that order: the
// input, the newest output, the switch, the cost line, the words of the rule made to pay.
const SightMargin = 8; // px, so that a row is not flush with the window's edge
function inputBox() {
  if (model.view === 'text') return element('line').getBoundingClientRect();
  // The cursor's row, from the terminal's screen and its row count.
  const screen = /** @type {Element} */ (element('terminal').querySelector('.xterm-screen')).getBoundingClientRect();
  const buffer = terminal.buffer.active;
  const row = Math.min(Math.max(buffer.baseY + buffer.cursorY - buffer.viewportY, 0), terminal.rows - 1);
  const height = screen.height / terminal.rows;
  return { top: screen.top + row * height, bottom: screen.top + (row + 1) * height };
}
function newestBox() {
  if (model.view !== 'text') return inputBox();
  const box = element('transcript').getBoundingClientRect();
  const piece = element('transcript').lastElementChild;
  if (!piece) return box;
  // The last line written, as the text lays it out: not the whole of the last piece, which
  // in large type in a short window may be taller than the room there is. Read off its last
  // text on the screen (not what only a screen reader is given): a few lines at most, however
  // long the piece.
  const texts = document.createTreeWalker(piece, NodeFilter.SHOW_TEXT, {
    acceptNode: node =>
      node.parentElement?.closest('.visually-hidden') || !(/** @type {Text} */ (node).data.trim())
        ? NodeFilter.FILTER_SKIP
        : NodeFilter.FILTER_ACCEPT,
  });
  const text = texts.lastChild();
  const range = document.createRange();
  range.selectNodeContents(text ?? piece);
  const lines = [...range.getClientRects()].filter(line => line.width > 1);
  const last = lines.at(-1) ?? piece.getBoundingClientRect();
  return { top: Math.min(last.top, box.bottom), bottom: Math.min(last.bottom, box.bottom) };
}
/**
 * @param {object} [options]
 * @param {HTMLElement | null} [options.also] a switch just used, kept in sight too
 */
function keepInSight({ also = null } = {}) {
  if (!also && !inputHasFocus()) return;
  if (!element('console').offsetHeight) return;
  const top = window.visualViewport?.offsetTop ?? 0;
  const height = window.visualViewport?.height ?? innerHeight;
  /** @type {{ top: number, bottom: number } | null} */
  let wanted = null;
  // The cost line only beside the newest output, never in its place.
  let newestKept = false;
  const newest = newestBox();
  const costLine = () => (newestKept ? element('cost').getBoundingClientRect() : null);
  const paidLine = () => (newestKept ? element('pay-words').getBoundingClientRect() : null);
  for (const box of [inputBox(), newest, also?.getBoundingClientRect(), costLine, paidLine]) {
    const rectangle = typeof box === 'function' ? box() : box;
    if (!rectangle?.bottom) continue;
    /** @type {{ top: number, bottom: number }} */
    const joined = wanted
      ? { top: Math.min(wanted.top, rectangle.top), bottom: Math.max(wanted.bottom, rectangle.bottom) }
      : rectangle;
    if (wanted && joined.bottom - joined.top > height - 2 * SightMargin) continue;
    wanted = joined;
    if (rectangle === newest) newestKept = true;
  }
  if (!wanted) return;
  let by = 0;
  if (wanted.bottom > top + height - SightMargin) by = wanted.bottom - (top + height - SightMargin);
  if (wanted.top - by < top + SightMargin) by = wanted.top - (top + SightMargin);
  if (Math.abs(by) >= 1) scrollBy({ top: by, behavior: 'instant' });
}
let sightWanted = false;
const keepInSightSoon = () => {
  if (sightWanted) return;
  sightWanted = true;
  requestAnimationFrame(() => {
    sightWanted = false;
    keepInSight();
  });
};
terminal.onWriteParsed(keepInSightSoon);
terminal.onCursorMove(keepInSightSoon);
// Not on any change of the window's size: a phone's address bar, hiding as the page is
// scrolled, changes it, and the page would be pulled back to the input under the finger.
new MutationObserver(keepInSightSoon).observe(element('transcript'), { childList: true });
// The cost line comes a moment after the reply, and may push the input down as it does.
new ResizeObserver(keepInSightSoon).observe(element('cost'));
new ResizeObserver(keepInSightSoon).observe(element('cost-meaning'));
new ResizeObserver(keepInSightSoon).observe(element('pay-words'));
element('line').addEventListener('input', keepInSightSoon);

// The page made ready for a fresh run of the program: every view emptied, the model's
// turns and score begun again.
function resetForRun() {
  terminal.reset();
  table.reset();
  steps.reset();
  cost.reset();
  textView.reset();
  announcer.reset();
  decoder = new OutputText();
  toTerminal.reset();
  heldText = [];
  dialogue.reset();
  reader = newReader();
  predictView.hide();
  predictView.say('');
  Object.assign(model, { turns: 0, start: null, shown: null, read: [], predicting: [], score: { right: 0, asked: 0 } });
  predictView.showScore('');
  tableDue = false;
  again.hidden = true;
}

// Told at each wait for keys, and at each pause in a long paste, with the reads since.
/** @param {number} reads */
function waitingFor(reads) {
  const toGo = input?.linesToGo() ?? 0;
  const turns = turnsNow();
  show(() => {
    const before = model.reads;
    model.reads += reads;
    if (reads) page.dataset.reads = String(model.reads);
    drawTurns(turns);
    // For measuring, in any browser: when the page was first ready for a student.
    if (!before && reads) {
      performance.mark('first prompt on screen');
      // The cost line's computation made ready, so that the first search waits for no
      // compiling, and what the explorer's runs need, so that a first Run waits for no fetch.
      setTimeout(() => {
        cost.prepare();
        prepareRuns();
      });
    }
    if (!steps.drawing) announcer.speak();
    // The cost so far follows the reply, in a task of its own.
    if (!toGo && reads) setTimeout(() => cost.searched());
    if (!toGo) announce('waiting', closing() ? Waiting.closing : Waiting.number);
    else if (model.state !== 'pasting' || performance.now() - pasteToldAt > 1000) {
      // How far a long paste has got, in words that change no more than once a second,
      // so that a screen reader is not kept busy with them.
      pasteToldAt = performance.now();
      const lines = toGo === 1 ? 'line is' : 'lines are';
      announce('pasting', `Working through what you pasted: ${toGo.toLocaleString('en')} more ${lines} still to go.`);
    }
  }, toGo > 0);
}

// The program run on `toProgram`, its exit status told, or null where it stopped on an error.
/**
 * @param {WebAssembly.Module} program
 * @param {CookedInput} toProgram
 * @returns {Promise<number | null>}
 */
async function exitStatusOf(program, toProgram) {
  try {
    return await runCommand(program, {
      input: toProgram,
      write(descriptor, bytes) {
        if (descriptor > 2) return BadDescriptor;
        const text = decoder.decode(bytes);
        if (descriptor === 1) reader.read(text);
        else dialogue.add({ echo: `\x1b[31m${text}\x1b[0m`, line: text });
        return 0;
      },
      isTerminal: () => true,
      name: 'transposition-search',
    });
  } catch (caught) {
    const error = caught instanceof Error ? caught : new Error(String(caught));
    // A program that trapped, or could not start, is over all the same: the way on is to
    // start again, never a page that waits for ever.
    console.error(`transposition-search stopped: ${error}`);
    reader.end();
    dialogue.add({
      echo: `\r\n\x1b[31mThe program stopped: ${error.message}\x1b[0m\r\n`,
      line: `\nThe program stopped: ${error.message}\n`,
    });
    return null;
  }
}

// The program's end shown: what it wrote last, its status in words, and the way on.
/** @param {number | null} exitStatus */
function showEnd(exitStatus) {
  // Whatever is left is shown as it stands: no more searches come to be played.
  reader.end();
  releasePredictions();
  steps.finish();
  dialogue.all();
  const hadInputFocus = inputHasFocus();
  textView.enable(false);
  show(() => {
    announcer.speak();
    if (exitStatus === null) announce('failed', 'The program stopped on an error. Start again to run it afresh.');
    // Said for someone who never saw a command line: a status other than 0 is a failure.
    else if (exitStatus === 0) announce('ended', 'The program has finished. Press Start again to search afresh.');
    else
      announce(
        'ended',
        `The program stopped with an error (exit status ${exitStatus}). Press Start again to run it afresh.`,
      );
    page.dataset.exitStatus = String(exitStatus ?? '');
    again.hidden = false;
    // The input it was typed into is done with; the way on is to start again.
    if (hadInputFocus) again.focus();
  });
}

/** @param {WebAssembly.Module} program */
async function run(program) {
  resetForRun();
  announce('running', 'Running.');
  const toProgram = new CookedInput({
    echo: text => dialogue.add({ echo: text, line: '' }),
    entered: (line, ending) => {
      reader.entered(line + ending);
      dialogue.add({ echo: '', line: line + (ending ? '\n' : '') });
    },
    waiting: waitingFor,
  });
  input = lastInput = toProgram;
  const exitStatus = await exitStatusOf(program, toProgram);
  input = null;
  showEnd(exitStatus);
}

// The view: a terminal where one fits, else plain text with a field; a student's own
// choice, once made, holds from then on. The input keeps the focus it had, in the view now
// shown; the transcript, written to while hidden, shows its newest lines.
// In a window this short, the plain text view has no room for the cost line between the
// table and the field: it goes under the field, where the page keeps it in sight with them.
// The menu to make a rule pay goes under the program's input (the field, or the terminal's
// row of switches), its words staying with the cost line: where the table stands above the
// program (on a phone, in large type), a menu between them would push the newest output, or
// on a projector the table itself, out of sight, and the words are empty until a rule is
// chosen. Under the terminal it comes after the switches, which the page keeps in sight
// once used, with the table above them.
const Short = matchMedia('(max-height: 30rem)');
function placeCostLine() {
  const [line, words, meaning, menu] = ['cost', 'pay-words', 'cost-meaning', 'pay'].map(element);
  if (model.view === 'text' && Short.matches) element('line-form').after(line, words, meaning, menu);
  else {
    element('step').after(line, words, meaning);
    if (model.view === 'text') element('line-form').after(menu);
    else element('large-type').parentElement?.after(menu);
  }
}
Short.addEventListener('change', () => {
  placeCostLine();
  keepInSightSoon();
});

/** @param {View} view */
function setView(view) {
  const hadInputFocus = inputHasFocus();
  model.view = view;
  page.dataset.view = view;
  hearInView();
  element('switch-view').textContent = Preferences.view.control[view];
  // The table goes with the input, so that it stays in sight while typing on a phone.
  if (view === 'text') element('text-view').insertBefore(element('table'), element('line-form'));
  else element('console').after(element('table'));
  placeCostLine();
  fitToBox();
  show();
  element('transcript').scrollTop = element('transcript').scrollHeight;
  if (hadInputFocus && !inInput(view)) again.hidden ? focusInput() : again.focus();
}

// After a switch has changed the page's layout: the dialogue's newest lines and its input
// in sight, with the switch that was used.
/** @param {HTMLElement} button */
function afterSwitch(button) {
  requestAnimationFrame(() => {
    element('transcript').scrollTop = element('transcript').scrollHeight;
    keepInSight({ also: button });
  });
}
const automaticView = () =>
  matchMedia('(pointer: coarse)').matches || matchMedia(TooNarrow[model.type]).matches ? 'text' : 'terminal';
const chosenView = () => remembered('view') ?? automaticView();

/** @param {TypeSize} type */
function setType(type) {
  model.type = type;
  page.dataset.type = type;
  element('large-type').setAttribute('aria-pressed', String(type === 'large'));
  terminal.options.fontSize = FontSizes[type];
  setView(chosenView()); // which fits the terminal to its box at the new size
}

setType(remembered('type') ?? 'normal');
element('switch-view').addEventListener('click', () => {
  const view = model.view === 'text' ? 'terminal' : 'text';
  remember('view', view);
  setView(view);
  afterSwitch(element('switch-view'));
});
element('large-type').addEventListener('click', () => {
  const type = model.type === 'large' ? 'normal' : 'large';
  remember('type', type);
  setType(type);
  afterSwitch(element('large-type'));
});
const setSteps = (/** @type {StepsShown} */ shown) => {
  model.steps = shown;
  steps.on = shown === 'on';
  element('show-steps').setAttribute('aria-pressed', String(shown === 'on'));
};
setSteps(remembered('steps') ?? 'off');
element('show-steps').addEventListener('click', () => {
  const shown = model.steps === 'on' ? 'off' : 'on';
  remember('steps', shown);
  setSteps(shown);
});
/** @param {StepsShown} on */
function setPredict(on) {
  model.predict = on;
  page.dataset.predict = on;
  element('predict-toggle').setAttribute('aria-pressed', String(on === 'on'));
  if (on === 'off') releasePredictions();
}
setPredict(remembered('predict') ?? 'off');
element('predict-toggle').addEventListener('click', () => {
  const on = model.predict === 'on' ? 'off' : 'on';
  remember('predict', on);
  setPredict(on);
});
// A control clicked or tapped while typing leaves the typing with the program: the focus
// goes back to its input, so that the next number typed is not lost and Enter does not
// press the control again. From the keyboard, the focus stays on the control.
for (const control of [
  'switch-view',
  'show-steps',
  'predict-toggle',
  'large-type',
  'steps-play',
  'steps-next',
  'steps-skip',
  'steps-speed',
  'cost-what',
  'pay-rule',
]) {
  let fromInput = false;
  element(control).addEventListener('pointerdown', () => (fromInput = inputHasFocus()));
  element(control).addEventListener('keydown', () => (fromInput = false));
  element(control).addEventListener(element(control) instanceof HTMLSelectElement ? 'change' : 'click', () => {
    if (!fromInput) return;
    fromInput = false;
    if (!inputHasFocus()) focusInput();
  });
}
addEventListener('resize', () => {
  if (model.view === chosenView()) return;
  setView(chosenView());
  keepInSightSoon();
});
// A printed page shows the dialogue as the transcript's text (print.css), whichever view is
// on screen: the transcript, written to only when shown, is brought up to date first.
// Printed mid-steps, it shows one moment, the table and the dialogue agreeing: the searches
// made are shown whole, and a cell still sliding is put where it stands (paper would keep it
// on top of its neighbour).
// On paper, what the cost is stands in full under the figures, the disclosure as it was left
// on screen once printed.
let meaningWasOpen = false;
addEventListener('beforeprint', () => {
  steps.finish();
  for (const slide of element('cells').getAnimations({ subtree: true })) slide.finish();
  drawTable();
  textView.write(heldText);
  heldText = [];
  const meaning = byId('cost-meaning', HTMLDetailsElement);
  meaningWasOpen = meaning.open;
  meaning.open = true;
});
addEventListener('afterprint', () => {
  byId('cost-meaning', HTMLDetailsElement).open = meaningWasOpen;
});
element('skip').addEventListener('click', event => {
  event.preventDefault();
  focusInput();
});

setUpExplorer({ typed });

// The searches typed so far, put in the address for a teacher to share; a link's own
// searches are typed in once the program has started, or refused with a message.
/**
 * @param {string} state
 * @param {string} words
 */
const sayOfLink = (state, words) => {
  element('link-status').dataset.state = state;
  element('link-status').textContent = words;
  element('link-code').hidden = true;
};
// A served page's link also as a QR code, for a projector: its maker is fetched only when
// first wanted. Whether the address fitted in a code.
/** @param {string} address */
async function showLinkCode(address) {
  const { linkCode } = await import('./link-code.js');
  const picture = linkCode(address);
  if (!picture) return false;
  element('link-code-picture').replaceChildren(picture);
  element('link-code').hidden = false;
  return true;
}
element('link-code-hide').addEventListener('click', () => {
  element('link-code').hidden = true;
  element('link-searches').focus();
});
element('link-searches').addEventListener('click', () => {
  const link = linkFor(model.read, model.paid);
  if ('refused' in link) {
    sayOfLink('refused', link.refused);
    return;
  }
  history.replaceState(null, '', `${location.pathname}${location.search}${link.hash}`);
  const paid = paidRule(model.paid);
  const searches =
    (link.count === 1 ? 'this search' : `these ${link.count.toLocaleString('en')} searches`) +
    (paid ? `, with ${paid.name} to make pay` : '');
  if (location.protocol !== 'file:') {
    const made = `The address now holds ${searches}: copy it to share them`;
    sayOfLink('made', `${made}.`);
    void showLinkCode(location.href).then(shown => {
      if (!shown) sayOfLink('made', `${made}. It is too long to show as a code for phones.`);
    });
    return;
  }
  // Opened from a file, the address names a place on this computer, which no one else can
  // open: what can be shared is the searches themselves.
  sayOfLink(
    'made',
    `The address now holds ${searches}, but this page is a file on this computer, so the address opens only here. ` +
      `To share ${link.count === 1 ? 'it' : 'them'}, give the class the numbers to type, or, where the page is on the web, ` +
      `add ${link.hash} to the end of its address.`,
  );
});
// Where a link to the program lands: the keyboard with it, and its part of the page from
// the top, so that the class sees the table with the dialogue; where both do not fit, the
// input stays in sight.
function landAtProgram() {
  focusInput();
  const unmoved = whileUnmoved();
  const aimedAt = location.hash; // not once Back, or another link, has taken the page elsewhere
  const land = () => {
    if (!unmoved() || location.hash !== aimedAt) return;
    byId('console', HTMLElement).closest('main')?.scrollIntoView({ block: 'start', behavior: 'instant' });
    keepInSight();
  };
  land();
  // Again once the page has loaded, after the browser's own scroll for the address, and as
  // the cost line comes in above the dialogue for a link's searches (Firefox scrolls the
  // page on by its height), for a moment, if the reader has not moved on.
  const again = new ResizeObserver(() => requestAnimationFrame(land));
  again.observe(element('cost'));
  onceLoaded(() => {
    requestAnimationFrame(land);
    setTimeout(() => again.disconnect(), 2000);
  });
}
const linked = searchesIn(location.hash);
// A link that chooses a rule to make pay, after its searches or alone; a link to the program
// too, where it holds no searches.
const PaidKeys = PaidRules.map(({ key }) => key);
const paidLinked = paidIn(location.hash, PaidKeys);
if (paidLinked) choosePaid(paidLinked);
const linksToProgram = () => location.hash === '#console' || location.hash.startsWith('#pay=');
const exercised = exerciseIn(scorm && !location.hash.startsWith('#exercise=') ? '#exercise=random.10' : location.hash);
if (exercised && 'exercise' in exercised) {
  model.exercise = { ...exercised.exercise, answered: [] };
  // A drawn exercise keeps its seed in the address, so that the same link opens it again.
  if (exercised.hash !== location.hash)
    history.replaceState(null, '', `${location.pathname}${location.search}${exercised.hash}`);
}
// A link to the program, or a link's searches opened over the page, lands where the page
// puts it, not where the browser had the page scrolled before.
if (linksToProgram() || linked || exercised) history.scrollRestoration = 'manual';
const guide = setUpGuide(element('teaching'));
// An address that points at another part of the page (the guide, the explorer) opens there:
// the program's input takes the focus, and the page with it, only where it is not.
const aimedElsewhere = /^#(?!console$|searches=|exercise=|pay=)./.test(location.hash);
guide.open();
// A link opened over the page as it is (only its fragment changed) starts afresh from it; a
// link to the program hands it the keyboard, so that what is typed next goes to it.
addEventListener('hashchange', () => {
  if (searchesIn(location.hash) || exerciseIn(location.hash, () => 0)) {
    // Reloaded where the page puts it, not where the guide was scrolled to: Firefox puts a
    // reloaded page back where it was, from a file whatever the page asks.
    history.scrollRestoration = 'manual';
    scrollTo({ top: 0, behavior: 'instant' });
    location.reload();
  } else if (linksToProgram()) {
    const paid = paidIn(location.hash, PaidKeys);
    if (paid) choosePaid(paid);
    landAtProgram();
  } else guide.open();
});
if (linked && 'refused' in linked) sayOfLink('refused', linked.refused);

try {
  const program = await compiling;
  again.addEventListener('click', () => {
    run(program);
    focusInput();
    startExercise();
  });
  if (linksToProgram() || linked || exercised) landAtProgram();
  else if (!aimedElsewhere) focusInput();
  const running = run(program);
  startExercise();
  if (exercised && 'refused' in exercised) sayOfLink('refused', exercised.refused);
  if (linked && 'numbers' in linked) {
    type(`${linked.numbers.join('\r')}\r`);
    sayOfLink('typed', `The link's ${linked.numbers.length.toLocaleString('en')} searches have been typed in.`);
  }
  await running;
} catch (error) {
  announce('failed', `The program could not run: ${error instanceof Error ? error.message : error}`);
  throw error;
}
