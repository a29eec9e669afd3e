// Standard input from a terminal in cooked mode: keys are edited into lines, and a read
// gets one whole line once Enter is pressed.
//
// Keys are taken up only while the program waits to read, so type-ahead and a paste of many
// lines are echoed line by line at each prompt, exactly as if typed there; until then poll()
// rightly says that nothing is ready, and the program shows all it has written first.
//
// A long paste is taken up a slice at a time: once a slice has run for a few milliseconds,
// the next line waits for a fresh task, so that the page draws, shows how far it has got
// and answers keys in between. Keys typed meanwhile queue behind what was pasted, as they
// would at a terminal.

const Encoder = new TextEncoder();
const Nothing = new Uint8Array(0);
const Enter = new Set(['\r', '\n']);
const Erase = new Set(['\x7f', '\b']);
const EndOfFile = '\x04'; // Ctrl-D
// What goes into the line: printable characters, and a tab, which the program reads as
// white space (a row pasted from a spreadsheet is numbers parted by tabs). Other control
// characters are dropped, the C1 ones (U+0080 to U+009F) too: echoed, a terminal would
// act on them as on escape sequences.
/** @param {string} key */
const Typed = key => key === '\t' || (key >= ' ' && !(key >= '\x7f' && key <= '\x9f'));
// Cursor keys and the like: ignored, as a line editor without history does. Sticky, so
// that it is tried where the next key starts. The escape character is what it looks for.
// eslint-disable-next-line no-control-regex
const EscapeSequence = /\x1b(?:\[[0-9;?]*[ -/]*[@-~]|O.|.)?/y;
// How long a slice of a paste may run before the page gets its turn: well within a frame.
const SliceMilliseconds = 16;
// Taken-up keys are dropped from the front of the queue once there are this many, so that
// neither each key nor a long queue costs a copy of all that follows it.
const Compacted = 1 << 16;
/**
 * The line as UTF-8. A line of a paste is most often a few ASCII digits, which are copied
 * here: a call into TextEncoder costs more than that, and a paste makes one call a line.
 * @param {string} text
 */
function encoded(text) {
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; at++) {
    const code = text.charCodeAt(at);
    if (code > 0x7f) return Encoder.encode(text);
    bytes[at] = code;
  }
  return bytes;
}

/**
 * A fresh task at once: a message is not held back as a nested timer is.
 * @param {() => void} callback
 */
function nextTask(callback) {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    callback();
  };
  channel.port2.postMessage(null);
}

export class CookedInput {
  #raw = ''; // typed; taken up as far as #at
  #at = 0;
  #lineEnds = 0; // Enter keys in #raw past #at: the lines still to go
  /** @type {number | null} */
  #sliceStart = null; // when the slice taking up keys began, while one runs
  #resuming = false; // a slice is due in a fresh task
  #reads = 0; // reads made since waiting() was told last
  /** @type {string[]} */
  #line = []; // the line being edited, one entry per character
  #echoing = ''; // keys typed into the line and not yet echoed
  #queued = Nothing; // entered, not yet read
  #endOfInput = false; // Ctrl-D on an empty line: the next read gets nothing
  /** @type {(() => void) | null} */
  #wake = null;
  /** @type {string[]} */
  entered = []; // every line entered so far, as typed

  // echo(text) shows text on the terminal; entered(line, ending) is told of each line
  // entered, before the program can read it; waiting(reads) each time the program waits
  // for keys, and each time a long paste makes way for the page, with how many reads were
  // made since it was told last: what the program wrote meanwhile is then to be shown.
  /**
   * @param {object} listeners
   * @param {(text: string) => void} listeners.echo
   * @param {(reads: number) => void} listeners.waiting
   * @param {(line: string, ending: string) => void} [listeners.entered]
   */
  constructor({ echo, waiting, entered = () => {} }) {
    this.echo = echo;
    this.waiting = waiting;
    this.onEntered = entered;
  }

  /** @param {string} keys */
  type(keys) {
    this.#raw += keys;
    // Counted in place: splitting a long paste would make as many strings as it has lines.
    for (const key of Enter) {
      for (let at = keys.indexOf(key); at >= 0; at = keys.indexOf(key, at + 1)) this.#lineEnds++;
    }
    if (this.#wake && !this.#resuming) this.#takeUp();
  }

  // How many lines typed or pasted are still to be entered.
  linesToGo() {
    return this.#lineEnds;
  }

  // Whether the program is waiting for a line.
  waitsForRead() {
    return this.#wake !== null;
  }

  ready() {
    return this.#queued.length > 0 || this.#endOfInput;
  }

  /** @param {number} limit */
  read(limit) {
    if (!this.#queued.length) {
      this.#endOfInput = false; // reported once, as a terminal's end of file is
      return Nothing;
    }
    // A whole line, as a read most often takes, is handed over as it is.
    const part = limit >= this.#queued.length ? this.#queued : this.#queued.subarray(0, limit);
    this.#queued = part === this.#queued ? Nothing : this.#queued.subarray(part.length);
    return part;
  }

  // A read is being made: with keys typed ahead and the slice not yet over, the next line
  // is taken up at once, sparing the program a wait (and its stack an unwinding) per line.
  reading() {
    if (this.ready() || this.#resuming || this.#sliceStart === null || this.#at >= this.#raw.length) return;
    if (performance.now() - this.#sliceStart > SliceMilliseconds) return;
    this.#takeUp();
    if (this.ready()) this.#reads++;
  }

  /** @returns {Promise<void>} */
  waitUntilReady() {
    /** @type {Promise<void>} */
    const ready = new Promise(resolve => (this.#wake = resolve));
    this.#reads++;
    if (
      this.#at < this.#raw.length &&
      this.#sliceStart !== null &&
      performance.now() - this.#sliceStart > SliceMilliseconds
    ) {
      this.#resuming = true;
      this.#told();
      nextTask(() => {
        this.#resuming = false;
        this.#sliceStart = null;
        this.#takeUp();
      });
    } else {
      this.#takeUp();
    }
    return ready;
  }

  #told() {
    const reads = this.#reads;
    this.#reads = 0;
    this.waiting(reads);
  }

  // Edits typed keys into the line until a read can be answered.
  #takeUp() {
    this.#sliceStart ??= performance.now();
    while (this.#at < this.#raw.length && !this.ready()) {
      // Looked for only where one starts: a paste is mostly plain keys.
      EscapeSequence.lastIndex = this.#at;
      const escape = this.#raw.charCodeAt(this.#at) === 0x1b ? EscapeSequence.exec(this.#raw) : null;
      const key = escape ? escape[0] : String.fromCodePoint(/** @type {number} */ (this.#raw.codePointAt(this.#at)));
      this.#at += key.length;
      if (!escape) this.#edit(key);
    }
    this.#echo('');
    if (this.#at >= Compacted) {
      this.#raw = this.#raw.slice(this.#at);
      this.#at = 0;
    }
    // Nothing left to take up: the slice is over, and the next key starts a fresh one.
    if (this.#at >= this.#raw.length) this.#sliceStart = null;
    if (!this.#wake) return;
    if (this.ready()) {
      const wake = this.#wake;
      this.#wake = null;
      wake();
    } else {
      this.#told();
    }
  }

  /** @param {string} key */
  #edit(key) {
    if (Enter.has(key)) {
      this.#lineEnds--;
      this.#echo('\r\n');
      this.#enter('\n');
    } else if (Erase.has(key)) {
      if (this.#line.pop() !== undefined) this.#echo('\b \b');
    } else if (key === EndOfFile) {
      // On an empty line the end of input; otherwise the line goes as it stands.
      this.#echo('');
      if (this.#line.length) this.#enter('');
      else this.#endOfInput = true;
    } else if (Typed(key)) {
      this.#line.push(key);
      this.#echoing += key;
    }
  }

  // Echoes the keys typed into the line since the last echo, then `text`: a paste's keys
  // go out a line at a time rather than one by one.
  /** @param {string} text */
  #echo(text) {
    const keys = this.#echoing + text;
    this.#echoing = '';
    if (keys) this.echo(keys);
  }

  /** @param {string} ending */
  #enter(ending) {
    const line = this.#line.join('');
    this.entered.push(line);
    this.#queued = encoded(line + ending);
    this.#line = [];
    this.onEntered(line, ending);
  }
}
