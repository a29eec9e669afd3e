// Writes into the page the modules it is to preload: app.js's imports, and theirs in turn,
// read from the scripts themselves, so that no list of them is kept by hand. An import()
// is left out, as what it brings is fetched when first wanted; a module that is not among
// the site's own scripts (a library, or one the build writes) is preloaded and not read.
// Run from the web build: node preloads/build.mjs SITE INDEX.html OUTPUT.html
import fs from 'node:fs';
import path from 'node:path';

const [site, index, output] = process.argv.slice(2);
const Marker = '<!-- The modules app.js imports, preloaded: written by the build. -->';
// A static import, over one line or several: import { a, b } from './x.js';
const StaticImport = /^import\s[^;]*?\sfrom\s+'(\.\/[^']+)';/gm;

/** @type {string[]} */
const preloaded = [];
const seen = new Set();
/** @param {string} name a path in the site, such as 'xterm/xterm.mjs' */
function visit(name) {
  if (seen.has(name)) return;
  seen.add(name);
  const file = path.join(site, name);
  if (fs.existsSync(file)) {
    for (const [, imported] of fs.readFileSync(file, 'utf8').matchAll(StaticImport)) {
      visit(path.posix.normalize(path.posix.join(path.posix.dirname(name), imported)));
    }
  }
  if (name !== 'app.js') preloaded.push(name);
}
visit('app.js');

const page = fs.readFileSync(index, 'utf8');
if (!page.includes(Marker)) throw new Error(`${index} has no place for the preloads: ${Marker}`);
const links = preloaded.map(name => `<link rel="modulepreload" href="${name}">`).join('\n  ');
fs.writeFileSync(output, page.replace(Marker, links));
