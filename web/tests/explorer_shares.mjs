// The explorer's simulation shared out among workers, as the page shares it: every share's
// blocks of runs, coming back in any order, added in the blocks' order and the reports
// written from the total, against the native tool on one thread, byte for byte, for 1, 2,
// 3 and 8 shares, a run count whose blocks the shares do not divide evenly among them.
// Run: node explorer_shares.mjs SITE NATIVE
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { givenInput, runCommand } from '../site/wasi-host.js';
import { BlockTotal, ShareReader } from '../site/explore-share.js';
import { BlocksDescriptor } from '../site/contract.js';
import { scratchFolder } from './scratch.mjs';

const [site, native] = process.argv.slice(2);
if (!fs.existsSync(native)) {
  console.log(`${process.env.TS_EVERY_TEST ? 'failed' : 'skipped'}: no native explorer at ${native} to compare with`);
  process.exit(process.env.TS_EVERY_TEST ? 1 : 77);
}

const module = await WebAssembly.compile(fs.readFileSync(path.join(site, 'transposition-explore.wasm')));

/**
 * The computation run with `args`, and `input` on its standard input.
 * @param {string[]} args
 * @param {Uint8Array} [input]
 */
async function computed(args, input = new Uint8Array(0)) {
  /** @type {Record<number, Buffer[]>} */
  const written = { 1: [], 2: [], 3: [], 4: [], 6: [], [BlocksDescriptor]: [] };
  const status = await runCommand(module, {
    args,
    input: givenInput(input),
    write: (descriptor, bytes) => (written[descriptor]?.push(Buffer.from(bytes)) ? 0 : 8),
    isTerminal: () => false,
    name: 'transposition-explore',
  });
  const out = (/** @type {number} */ descriptor) => Buffer.concat(written[descriptor]);
  assert.equal(status, 0, `${args.join(' ')}: ${out(2)}`);
  return out;
}

const Cases = [
  ['--runs', '1000', '--accesses', '400'], // 4 blocks, the last one short
  ['--runs', '600', '--accesses', '200', '--compare', 'all'], // every rule's sums, coins and all
  ['--pattern', 'phases', '--working-set', '3', '--phase-length', '40', '--runs', '2600', '--accesses', '300'],
];
const folder = scratchFolder('ts-shares-');
for (const settings of Cases) {
  const [csv, svg, json] = ['figures.csv', 'chart.svg', 'findings.json'].map(name => path.join(folder, name));
  const reports = ['--csv', csv, '--svg', svg, '--chart-words', 'plain', '--json', json];
  const run = spawnSync(native, [...settings, '--threads', '1', ...reports], { timeout: 60_000 });
  assert.equal(run.status, 0, run.stderr?.toString());
  for (const shares of [1, 2, 3, 8]) {
    /** @type {BlockTotal | null} */
    let total = null;
    // The last share first: its blocks come before those they follow, and wait for them.
    for (let share = shares - 1; share >= 0; share--) {
      const reader = new ShareReader();
      const blocks = reader.read(
        (await computed(['--share', String(share), String(shares), '1000', ...settings]))(BlocksDescriptor),
      );
      const counts = /** @type {{ numbers: number, blocks: number }} */ (reader.counts);
      total ??= new BlockTotal(counts.numbers, counts.blocks);
      for (const { index, sums } of blocks) total.add(index, sums);
    }
    assert.ok(total?.complete, `${settings.join(' ')} in ${shares} shares: blocks missing`);
    const out = await computed(['--total', ...settings], total.bytes());
    const what = `${settings.join(' ')} in ${shares} shares`;
    assert.ok(out(1).equals(run.stdout), `${what}: the table differs`);
    assert.ok(out(3).equals(fs.readFileSync(csv)), `${what}: the CSV differs`);
    assert.ok(out(4).equals(fs.readFileSync(svg)), `${what}: the SVG differs`);
    assert.ok(out(6).equals(fs.readFileSync(json)), `${what}: the JSON differs`);
  }
  console.log(`${settings.join(' ')}: the same table, CSV, chart and JSON in 1, 2, 3 and 8 shares`);
}
