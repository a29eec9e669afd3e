// The values the page's scripts share with the C++ (contract.js, written by the build), held
// to what the programs do: the explorer's computation writes each report to the descriptor
// the contract names, and the program's recorded dialogue holds the texts the page looks
// for. Run: TS_SITE=... TS_CASES=... node --test contract.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { fromEnvironment } from './page.mjs';

const site = fromEnvironment('TS_SITE');
/** @param {string} file */
const fromSite = file => import(pathToFileURL(path.join(site, file)).href);
const contract = /** @type {typeof import('../site/contract.js')} */ (await fromSite('contract.js'));
const { runCommand } = /** @type {typeof import('../site/wasi-host.js')} */ (await fromSite('wasi-host.js'));

// Runs the explorer's computation with args; what it wrote, by descriptor.
/** @param {string[]} args */
async function explore(args) {
  const module = await WebAssembly.compile(fs.readFileSync(path.join(site, 'transposition-explore.wasm')));
  /** @type {Map<number, Uint8Array[]>} */
  const chunks = new Map();
  const status = await runCommand(module, {
    args,
    input: { ready: () => true, read: () => new Uint8Array(0), waitUntilReady: async () => {} },
    write(descriptor, bytes) {
      chunks.set(descriptor, [...(chunks.get(descriptor) ?? []), bytes.slice()]);
      return 0;
    },
    isTerminal: () => false,
    name: 'transposition-explore',
  });
  const written = new Map([...chunks].map(([descriptor, parts]) => [descriptor, Buffer.concat(parts).toString()]));
  return { status, written };
}

test('the computation writes each report to the descriptor the contract names', { timeout: 60_000 }, async () => {
  const { status, written } = await explore(['--runs', '20', '--accesses', '50']);
  assert.equal(status, 0, written.get(contract.ErrorsDescriptor));
  /** @type {[number, RegExp][]} */
  const expected = [
    [contract.ResultsDescriptor, /^Mean position of the searched number \(0 = front\); zipf s=1, 11 numbers, 20 runs/],
    [contract.CsvDescriptor, /^series,accesses,rule,mean,ci_low,ci_high\n/],
    [contract.SvgDescriptor, /^<svg [^]*<\/svg>\n$/],
    [contract.ProgressDescriptor, /^(\d+ 20\n)*20 20\n$/],
    [contract.JsonDescriptor, /^\{\n {2}"format": "transposition-explore findings",/],
  ];
  for (const [descriptor, pattern] of expected)
    assert.match(written.get(descriptor) ?? '', pattern, `descriptor ${descriptor}`);
  assert.deepEqual([...written.keys()].sort(), expected.map(([descriptor]) => descriptor).sort());

  const refused = await explore(['--runs', '0']);
  assert.equal(refused.status, 2);
  assert.match(refused.written.get(contract.ErrorsDescriptor) ?? '', /^Runs: /);
});

test('the recorded dialogue holds the texts the page reads', { timeout: 10_000 }, () => {
  const output = fs.readFileSync(path.join(fromEnvironment('TS_CASES'), 'console-example.out'), 'utf8');
  assert.ok(output.startsWith(contract.Heading), output.slice(0, 80));
  assert.ok(output.endsWith(contract.ClosingMessage), output.slice(-80));
  for (const text of [contract.Prompt, contract.LocationText]) assert.ok(output.includes(text), text);
  // How the page reads the rest of what the program writes is held to every recorded case
  // by the reader's own tests.
});
