// The dialogue as plain text, for a screen too narrow for the terminal: the program's output
// wraps between words as any text does, a table line is never broken, and the line is typed
// into a native text field, so that whatever a phone puts there (keys, a paste, voice,
// suggestions, composed characters) is the line sent.

import { spokenTable } from './announcer.js';

// A table line ("-", a value, "-" for every cell): kept whole on one line.
const TableLine = /((?:-\d+-)+)/;
const Newlines = /\r\n|\r|\n/;

export class TextView {
  // transcript: the element the dialogue is written into; form, field, end: the input's
  // form, its text field and its End input button. line(text) sends one line as if typed
  // and Enter pressed; end(text) sends what stands in the field and ends the input.
  constructor({ transcript, form, field, end, line, endInput }) {
    this.transcript = transcript;
    this.field = field;
    this.endButton = end;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.#send();
    });
    // Enter in the field sends the line, unless it ends a composition (a word chosen in an
    // input method); Shift+Enter does too, as a single-line field would.
    field.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing) return;
      event.preventDefault();
      this.#send();
    });
    // A paste or a drop of several lines sends every whole line at once, as a terminal
    // does; what follows the last line end stays in the field to be edited.
    field.addEventListener('input', () => {
      const lines = field.value.split(Newlines);
      if (lines.length < 2) return;
      field.value = lines.pop();
      for (const text of lines) line(text);
    });
    end.addEventListener('click', () => {
      const text = field.value;
      field.value = '';
      endInput(text);
      field.focus();
    });
    this.line = line;
  }

  #send() {
    const text = this.field.value;
    this.field.value = '';
    this.line(text);
    this.field.focus();
  }

  reset() {
    this.transcript.replaceChildren();
    this.field.value = '';
    this.enable(true);
  }

  enable(enabled) {
    this.field.disabled = !enabled;
    this.endButton.disabled = !enabled;
    this.field.form.querySelector('[type=submit]').disabled = !enabled;
  }

  // Appends text, as the program wrote it and the echo showed it, and keeps the newest in
  // sight.
  write(text) {
    if (!text) return;
    const piece = document.createElement('span');
    for (const [index, part] of text.split(TableLine).entries()) {
      if (!part) continue;
      if (index % 2) {
        // Shown as the program wrote it; read as its numbers, which is what "-11--1-"
        // means to a listener.
        const line = document.createElement('span');
        line.className = 'table-line';
        line.textContent = part;
        line.setAttribute('aria-hidden', 'true');
        const spoken = document.createElement('span');
        spoken.className = 'visually-hidden';
        spoken.textContent = spokenTable(part);
        piece.append(line, spoken);
      } else {
        piece.append(part);
      }
    }
    this.transcript.append(piece);
    this.transcript.scrollTop = this.transcript.scrollHeight;
  }
}
