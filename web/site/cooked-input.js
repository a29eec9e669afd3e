// Standard input from a terminal in cooked mode: keys are edited into lines, and a read
// gets one whole line once Enter is pressed.
//
// Keys are taken up only while the program waits to read, so type-ahead and a paste of many
// lines are echoed line by line at each prompt, exactly as if typed there; until then poll()
// rightly says that nothing is ready, and the program shows all it has written first.

const Enter = new Set(['\r', '\n']);
const Erase = new Set(['\x7f', '\b']);
const EndOfFile = '\x04'; // Ctrl-D
// What goes into the line: printable characters, and a tab, which the program reads as
// white space (a row pasted from a spreadsheet is numbers parted by tabs). Other control
// characters are dropped, the C1 ones (U+0080 to U+009F) too: echoed, a terminal would
// act on them as on escape sequences.
const Typed = (key) => key === '\t' || (key >= ' ' && !(key >= '\x7f' && key <= '\x9f'));
// Cursor keys and the like: ignored, as a line editor without history does.
const EscapeSequence = /^\x1b(?:\[[0-9;?]*[ -/]*[@-~]|O.|.)?/;

export class CookedInput {
  #raw = ''; // typed, not yet taken up
  #line = []; // the line being edited, one entry per character
  #queued = new Uint8Array(0); // entered, not yet read
  #endOfInput = false; // Ctrl-D on an empty line: the next read gets nothing
  #wake = null;
  entered = []; // every line entered so far, as typed

  // echo(text) shows text on the terminal; waiting() is told each time a read must wait;
  // entered(line, ending) of each line entered, before the program can read it.
  constructor({ echo, waiting, entered = () => {} }) {
    this.echo = echo;
    this.waiting = waiting;
    this.onEntered = entered;
  }

  type(keys) {
    this.#raw += keys;
    if (this.#wake) this.#takeUp();
  }

  // Whether the program is waiting for a line.
  waitsForRead() {
    return this.#wake !== null;
  }

  ready() {
    return this.#queued.length > 0 || this.#endOfInput;
  }

  read(limit) {
    if (!this.#queued.length) {
      this.#endOfInput = false; // reported once, as a terminal's end of file is
      return new Uint8Array(0);
    }
    const part = this.#queued.subarray(0, limit);
    this.#queued = this.#queued.subarray(part.length);
    return part;
  }

  waitUntilReady() {
    const ready = new Promise((resolve) => (this.#wake = resolve));
    this.waiting();
    this.#takeUp();
    return ready;
  }

  // Edits typed keys into the line until a read can be answered.
  #takeUp() {
    while (this.#raw && !this.ready()) {
      const escape = this.#raw.match(EscapeSequence);
      const key = escape ? escape[0] : String.fromCodePoint(this.#raw.codePointAt(0));
      this.#raw = this.#raw.slice(key.length);
      if (!escape) this.#edit(key);
    }
    if (this.ready() && this.#wake) {
      const wake = this.#wake;
      this.#wake = null;
      wake();
    }
  }

  #edit(key) {
    if (Enter.has(key)) {
      this.echo('\r\n');
      this.#enter('\n');
    } else if (Erase.has(key)) {
      if (this.#line.pop() !== undefined) this.echo('\b \b');
    } else if (key === EndOfFile) {
      // On an empty line the end of input; otherwise the line goes as it stands.
      if (this.#line.length) this.#enter('');
      else this.#endOfInput = true;
    } else if (Typed(key)) {
      this.#line.push(key);
      this.echo(key);
    }
  }

  #enter(ending) {
    const line = this.#line.join('');
    this.entered.push(line);
    this.#queued = new TextEncoder().encode(line + ending);
    this.#line = [];
    this.onEntered(line, ending);
  }
}
