// The explorer's WebAssembly computation against the native tool: the same table, CSV,
// chart and findings as JSON (which the page draws its tables from), byte for byte, for patterns whose chances go through the library's pow, where a
// last bit could differ between platforms. Run: node explorer_figures.mjs SITE NATIVE
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { runCommand } from '../site/wasi-host.js';
import { scratchFolder } from './scratch.mjs';

const [site, native] = process.argv.slice(2);
if (!fs.existsSync(native)) {
  // Where every test is expected to run (TS_EVERY_TEST, as the test command sets), a
  // missing native tool is a failure, not a skip.
  console.log(`${process.env.TS_EVERY_TEST ? 'failed' : 'skipped'}: no native explorer at ${native} to compare with`);
  process.exit(process.env.TS_EVERY_TEST ? 1 : 77);
}

const Cases = [
  ['--exponent', '1.5', '--size', '20'], // Zipf past 1, beyond the program's table
  ['--exponent', '0.7', '--size', '100'], // a flat Zipf on many numbers
  ['--exponent', '2.3', '--size', '24'], // steep, at the exact value's limit
  ['--pattern', 'geometric', '--ratio', '0.93', '--size', '60'], // powers of a ratio
  ['--pattern', 'phases', '--working-set', '2', '--phase-length', '30'], // draws with memory
  ['--compare', 'all', '--size', '9'], // every rule, BIT's and COMB's coins tossed in each run
];

const module = await WebAssembly.compile(fs.readFileSync(path.join(site, 'transposition-explore.wasm')));
const folder = scratchFolder('ts-figures-');
for (const settings of Cases) {
  const args = [...settings, '--runs', '300', '--accesses', '500'];
  /** @type {Record<number, Buffer[] | undefined>} */
  const written = { 1: [], 3: [], 4: [], 6: [] };
  const status = await runCommand(module, {
    args,
    input: { ready: () => true, read: () => new Uint8Array(0), waitUntilReady: async () => {} },
    write: (descriptor, bytes) => (written[descriptor]?.push(Buffer.from(bytes)), 0),
    isTerminal: () => false,
    name: 'transposition-explore',
  });
  assert.equal(status, 0, args.join(' '));
  const [csv, svg, json] = ['figures.csv', 'chart.svg', 'findings.json'].map(name => path.join(folder, name));
  // The page draws its chart for a class.
  const reports = ['--csv', csv, '--svg', svg, '--chart-words', 'plain', '--json', json];
  const run = spawnSync(native, [...args, ...reports], { timeout: 60_000 });
  assert.equal(run.status, 0, run.stderr?.toString());
  assert.ok(Buffer.concat(written[1] ?? []).equals(run.stdout), `${args.join(' ')}: the table differs`);
  assert.ok(Buffer.concat(written[3] ?? []).equals(fs.readFileSync(csv)), `${args.join(' ')}: the CSV differs`);
  assert.ok(Buffer.concat(written[4] ?? []).equals(fs.readFileSync(svg)), `${args.join(' ')}: the SVG differs`);
  assert.ok(Buffer.concat(written[6] ?? []).equals(fs.readFileSync(json)), `${args.join(' ')}: the JSON differs`);
  console.log(`${settings.join(' ')}: the same table, CSV, chart and JSON`);
}
