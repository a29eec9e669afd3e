// The page: the program at a terminal, the table beside it, and a fresh start at its end.
import { Terminal } from './xterm/xterm.mjs';
import { FitAddon } from './xterm/addon-fit.mjs';
import { CookedInput } from './cooked-input.js';
import { TableView } from './table-view.js';
import { setUpExplorer } from './explorer.js';
import { BadDescriptor, compileProgram, runCommand } from './wasi-host.js';

// Compiling runs beside the terminal's set-up.
const compiling = compileProgram('transposition-search.wasm');
const page = document.body;
const status = document.getElementById('status');
const again = document.getElementById('again');
const table = new TableView({
  cells: document.getElementById('cells'),
  location: document.getElementById('location'),
});

const terminal = new Terminal({
  convertEol: true, // the program ends its lines with "\n" alone
  screenReaderMode: true,
  cursorBlink: true,
  fontSize: 16,
  scrollback: 10000,
});
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(document.getElementById('terminal'));
// The terminal fills its box, as a console window does; its width in columns is shown on
// the element, for whoever needs to know where its lines wrap.
const fitToBox = () => {
  fit.fit();
  document.getElementById('terminal').dataset.columns = terminal.cols;
};
fitToBox();
new ResizeObserver(fitToBox).observe(document.getElementById('terminal'));

let input = null;
let lastInput = null; // the one typed into last, for the explorer to replay
terminal.onData((keys) => {
  if (!input) return;
  input.type(keys);
  // A line entered wakes the program, which writes its reply before it waits again; the
  // echo waits for the reply, so that both reach the screen together.
  if (input.waitsForRead()) show();
});

// What the echo and the program wrote, held until it can go to xterm in one piece: xterm
// draws a write made at once after a key at the next frame, but defers any further write
// to a timer, which after a key can cost a frame or two.
let held = '';
let decoder = new TextDecoder();
function hold(text) {
  held += text;
}
// `drawn` runs once xterm has drawn it all: xterm parses a write, then draws at the next
// frame, ahead of any frame asked for after the parse.
function show(drawn) {
  terminal.write(held, drawn && (() => requestAnimationFrame(drawn)));
  held = '';
}

// Tests and screen readers alike learn what the program is doing from the status line;
// `reads` counts the waits, each announced only once all that came before is on screen.
function announce(state, text) {
  page.dataset.state = state;
  status.textContent = text;
}

async function run(program) {
  terminal.reset();
  table.reset();
  decoder = new TextDecoder();
  again.hidden = true;
  announce('running', 'Running.');
  input = lastInput = new CookedInput({
    echo: hold,
    waiting: () =>
      show(() => {
        page.dataset.reads = Number(page.dataset.reads ?? 0) + 1;
        announce('waiting', 'Waiting for you to type a number and press Enter.');
      }),
  });
  const exitStatus = await runCommand(program, {
    input,
    write(descriptor, bytes) {
      if (descriptor > 2) return BadDescriptor;
      const text = decoder.decode(bytes, { stream: true });
      hold(descriptor === 2 ? `\x1b[31m${text}\x1b[0m` : text);
      if (descriptor === 1) table.feed(bytes);
      return 0;
    },
    isTerminal: () => true,
    name: 'transposition-search',
  });
  input = null;
  show(() => {
    announce('ended', `The program ended with exit status ${exitStatus}.`);
    page.dataset.exitStatus = exitStatus;
    again.hidden = false;
  });
}

setUpExplorer({ typed: () => lastInput?.entered ?? [] });

try {
  const program = await compiling;
  again.addEventListener('click', () => {
    run(program);
    terminal.focus();
  });
  terminal.focus();
  await run(program);
} catch (error) {
  announce('failed', `The program could not run: ${error.message}`);
  throw error;
}
