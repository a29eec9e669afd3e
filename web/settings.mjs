// Writes settings.js, the explorer's settings and rules as the page ships them, from what the
// computation itself prints on --settings and --rules, so that the form is drawn before the
// computation loads and no copy of either is kept by hand. Run by the build:
//   node settings.mjs SITE OUTPUT   (SITE holds the compiled computation and wasi-host.js)
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, output] = process.argv.slice(2);
if (!site || !output) throw new Error('usage: node settings.mjs SITE OUTPUT');
const { givenInput, runCommand } = /** @type {typeof import('./site/wasi-host.js')} */ (
  await import(pathToFileURL(path.resolve(site, 'wasi-host.js')).href)
);
const { ExplorerProgram } = /** @type {typeof import('./site/program-files.js')} */ (
  await import(pathToFileURL(path.resolve(site, 'program-files.js')).href)
);
const module = await WebAssembly.compile(fs.readFileSync(path.join(site, ExplorerProgram)));
/**
 * What the computation prints on `flag`, parsed: it is written again below, so that what the
 * page imports is known to be data.
 * @param {string} flag
 */
async function printed(flag) {
  /** @type {Buffer[]} */
  const out = [];
  /** @type {Buffer[]} */
  const errors = [];
  const status = await runCommand(module, {
    args: [flag],
    input: givenInput(''),
    write(descriptor, bytes) {
      (descriptor === 1 ? out : errors).push(Buffer.from(bytes));
      return 0;
    },
    isTerminal: () => false,
    name: 'transposition-explore',
  });
  if (status !== 0) {
    throw new Error(`the computation's ${flag} ended with status ${status}: ${Buffer.concat(errors)}`);
  }
  return JSON.parse(Buffer.concat(out).toString());
}
const settings = await printed('--settings');
const rules = await printed('--rules');
fs.writeFileSync(
  output,
  "// The explorer's settings and rules, as its computation prints them on --settings and\n" +
    '// --rules, written by the build; the C++ (tools/explore/model/settings.cpp and rules.cpp)\n' +
    '// is the one to edit.\n' +
    `export default ${JSON.stringify(settings, null, 2)};\n\n` +
    "// The rules in the reports' order: each one's key, its name, and whether it learns the\n" +
    '// order as it goes.\n' +
    `export const rules = ${JSON.stringify(rules, null, 2)};\n`,
);
