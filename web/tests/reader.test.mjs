// The page's one reader of the dialogue, held to what the program did: every recorded case,
// a table of odd inputs and a few hundred random ones are run through the program compiled
// for the page, and the turns read from its output (with what it was given to read) must be
// the searches it made. Run: TS_SITE=... TS_CASES=... node --test reader.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { fromEnvironment } from './page.mjs';

const site = fromEnvironment('TS_SITE');
const cases = fromEnvironment('TS_CASES');
/** @param {string} file */
const fromSite = file => import(pathToFileURL(path.join(site, file)).href);
const { DialogueReader } = /** @type {typeof import('../site/dialogue-reader.js')} */ (
  await fromSite('dialogue-reader.js')
);
const { givenInput, runCommand } = /** @type {typeof import('../site/wasi-host.js')} */ (
  await fromSite('wasi-host.js')
);
const program = await WebAssembly.compile(fs.readFileSync(path.join(site, 'transposition-search.wasm')));

/** @typedef {import('../site/dialogue-reader.js').Turn} Turn */
/** @typedef {import('../site/dialogue-reader.js').Piece} Piece */

const Start = [11, 1, 7, 5, 8, 2, 9, 4, 6, 3, 10];

// What the program writes for `input`, all of which is there from the start.
/** @param {string} input */
async function dialogue(input) {
  /** @type {Uint8Array[]} */
  const written = [];
  const status = await runCommand(program, {
    input: givenInput(input),
    write(descriptor, bytes) {
      if (descriptor === 1) written.push(bytes.slice());
      return 0;
    },
    isTerminal: () => false,
    name: 'transposition-search',
  });
  assert.equal(status, 0);
  return Buffer.concat(written).toString();
}

// The output read in pieces of the given sizes, in turn, as writes may split it anywhere.
/**
 * @param {string} input
 * @param {string} output
 * @param {number[]} [sizes]
 */
function readAll(input, output, sizes = [output.length]) {
  /** @type {Turn[]} */
  const turns = [];
  /** @type {Piece[]} */
  const pieces = [];
  const reader = new DialogueReader({ piece: piece => pieces.push(piece), turn: turn => turns.push(turn) });
  reader.entered(input);
  for (let at = 0, index = 0; at < output.length; index++) {
    const size = Math.max(1, sizes[index % sizes.length]);
    reader.read(output.slice(at, at + size));
    at += size;
  }
  reader.end();
  return { turns, pieces };
}

// The turns are the program's searches: each from the table the last one left, each
// position reported where the number read stood in it, the table after with that number one
// place forward, and only the last one followed by the closing message; nothing written is
// lost or taken for something else.
/**
 * @param {string} input
 * @param {string} output
 * @param {number[]} [sizes]
 */
function assertTurnsAreTheSearches(input, output, sizes) {
  const { turns, pieces } = readAll(input, output, sizes);
  const what = `reading ${JSON.stringify(input.slice(0, 60))}`;
  assert.equal(pieces.map(piece => piece.text).join(''), output, what);
  assert.deepEqual(
    pieces.filter(piece => piece.kind === 'other'),
    [],
    what,
  );
  assert.ok(turns.length >= 1, what);
  let table = Start;
  for (const [index, turn] of turns.entries()) {
    assert.equal(turn.number, index + 1, what);
    assert.deepEqual(turn.before, table, `${what}: turn ${turn.number} starts from the table the last left`);
    const value = turn.read.kind === 'number' ? turn.read.value : null;
    const at = value === null ? -1 : table.indexOf(value);
    assert.deepEqual(
      turn.reported,
      at < 0 ? [] : [at],
      `${what}: turn ${turn.number} read ${JSON.stringify(turn.read)}`,
    );
    const after = [...table];
    if (at > 0) [after[at - 1], after[at]] = [after[at], after[at - 1]];
    assert.deepEqual(turn.after, after, `${what}: turn ${turn.number}`);
    assert.equal(turn.last, index === turns.length - 1, what);
    table = turn.after;
  }
  const last = /** @type {Turn} */ (turns.at(-1)).read;
  assert.ok(last.kind === 'none' || (last.kind === 'number' && last.value === 0), `${what}: ended on ${last.kind}`);
}

test('the turns read from every recorded case are the searches the program made', { timeout: 30_000 }, () => {
  const names = fs.readdirSync(cases).filter(name => name.endsWith('.in'));
  assert.ok(names.length > 10, cases);
  for (const name of names) {
    const input = fs.readFileSync(path.join(cases, name), 'utf8');
    const output = fs.readFileSync(path.join(cases, name.replace(/\.in$/, '.out')), 'utf8');
    // Whole, then split everywhere: a character at a time, and in pieces across the lines.
    for (const sizes of [undefined, [1], [7, 3, 50]]) assertTurnsAreTheSearches(input, output, sizes);
  }
});

// What each turn read, told apart where the output says nothing of it: a miss, a word, the
// end of the input.
/** @type {[string, string, (string | number | null)[]][]} */
const OddInputs = [
  ['several numbers on a line', '10 3 10 3 10 3 10 3\n0\n', [10, 3, 10, 3, 10, 3, 10, 3, 0]],
  ['a word, and digits then letters', 'seven 7 12abc\n0\n', ['seven', 7, 12, 'abc', 0]],
  ['0 mid-line ends the searching', '3 0 5 7\n', [3, 0]],
  ['no final line end', '7 12', [7, 12, null]],
  ['signs and zeros', '+7 -0 007 +-5 - 5 0\n', [7, 0]],
  [
    'numbers past 32 bits',
    '2147483647 2147483648 -2147483648 99999999999999 7\n0\n',
    [2147483647, '2147483648', -2147483648, '99999999999999', 7, 0],
  ],
  ['tabs, carriage returns and empty lines', '\t3\r\n\n\n5\t0\n', [3, 5, 0]],
  ['nothing at all', '', [null]],
];

const readOf = (/** @type {Turn} */ { read }) =>
  read.kind === 'number' ? read.value : read.kind === 'unreadable' ? read.text : null;

for (const [name, input, reads] of OddInputs) {
  test(`odd input, ${name}: each turn read what the program read`, { timeout: 30_000 }, async () => {
    const output = await dialogue(input);
    assertTurnsAreTheSearches(input, output);
    assert.deepEqual(readAll(input, output).turns.map(readOf), reads);
  });
}

test('random inputs: the turns read are the searches the program made', { timeout: 60_000 }, async () => {
  // A small generator with a fixed seed, so that a failure can be run again.
  let seed = 20270103;
  const random = (/** @type {number} */ below) => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return (seed >>> 16) % below;
  };
  const Tokens = [
    '7',
    '10',
    '3',
    '11',
    '1',
    '12',
    '-5',
    '+4',
    '00',
    '0',
    'x',
    '7x',
    '-',
    '+',
    '08',
    '2147483648',
    'é',
    '٣',
  ];
  const Spaces = [' ', '\n', '\t', '\r\n', '  ', ''];
  for (let run = 0; run < 300; run++) {
    let input = '';
    const count = 1 + random(12);
    for (let token = 0; token < count; token++) input += Tokens[random(Tokens.length)] + Spaces[random(Spaces.length)];
    const output = await dialogue(input);
    assertTurnsAreTheSearches(input, output, [1 + random(40)]);
  }
});

// The page turns each write into text as it comes, most of them short and ASCII: the text is
// the same as the whole output's however the writes split it, a character cut between
// two writes too.
test('the output as text, write by write, whatever the writes split', { timeout: 10_000 }, async () => {
  const { OutputText } = /** @type {typeof import('../site/output-text.js')} */ (await fromSite('output-text.js'));
  const Texts = ['The number 7 is at position 3.\n', 'é٣€😀 then ASCII', 'x'.repeat(300) + 'é' + 'y'.repeat(300), ''];
  for (const text of Texts) {
    const bytes = new TextEncoder().encode(text);
    for (const size of [1, 2, 3, 5, 64, 257, bytes.length || 1]) {
      const output = new OutputText();
      let read = '';
      for (let at = 0; at < bytes.length; at += size) read += output.decode(bytes.subarray(at, at + size));
      assert.equal(read, text, `written ${size} bytes at a time`);
    }
  }
  // A character cut short by the end of its write and never finished reads as the
  // replacement character, as it does in one decoding.
  const output = new OutputText();
  assert.equal(output.decode(new Uint8Array([0xc3])) + output.decode(new TextEncoder().encode('ab')), '\ufffdab');
});
