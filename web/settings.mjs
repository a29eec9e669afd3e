// Writes settings.js, the explorer's table of settings as the page ships it, from what the
// computation itself prints on --settings, so that the form is drawn before the computation
// loads and no copy of the table is kept by hand. Run by the build:
//   node settings.mjs SITE OUTPUT   (SITE holds the compiled computation and wasi-host.js)
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, output] = process.argv.slice(2);
if (!site || !output) throw new Error('usage: node settings.mjs SITE OUTPUT');
const { runCommand } = /** @type {typeof import('./site/wasi-host.js')} */ (
  await import(pathToFileURL(path.resolve(site, 'wasi-host.js')).href)
);
const module = await WebAssembly.compile(fs.readFileSync(path.join(site, 'transposition-explore.wasm')));
/** @type {Map<number, Buffer[]>} */
const written = new Map();
const status = await runCommand(module, {
  args: ['--settings'],
  input: { ready: () => true, read: () => new Uint8Array(0), waitUntilReady: async () => {} },
  write(descriptor, bytes) {
    written.set(descriptor, [...(written.get(descriptor) ?? []), Buffer.from(bytes)]);
    return 0;
  },
  isTerminal: () => false,
  name: 'transposition-explore',
});
/** @param {number} descriptor */
const text = descriptor => Buffer.concat(written.get(descriptor) ?? []).toString();
if (status !== 0) throw new Error(`the computation's --settings ended with status ${status}: ${text(2)}`);
// Parsed and written again, so that what the page imports is known to be data.
const table = JSON.parse(text(1));
fs.writeFileSync(
  output,
  "// The explorer's table of settings, as its computation prints it on --settings, written by\n" +
    '// the build; the table in the C++ (tools/explore/model/settings.cpp) is the one to edit.\n' +
    `export default ${JSON.stringify(table, null, 2)};\n`,
);
