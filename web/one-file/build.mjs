// Builds the whole page as one HTML file that a teacher can hand out: opened from disk,
// with no connection, it runs as the site does, and it fetches nothing from anywhere. The
// page's modules become one inline module and the explorer's worker one classic script,
// bundled by esbuild with this folder's resources.js in place of the site's; the styles
// are inlined, the programs kept as gzip-compressed base64 text; and the page's own
// policy allows exactly its two inline scripts, by their hashes, and no connection.
// The programs are compressed by zopfli, whose gzip streams any gzip reader takes and which
// are some 5 % smaller than zlib's best.
// Run from the web build: node one-file/build.mjs SITE OUTPUT ZOPFLI
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import esbuild from 'esbuild';

const [site, output, zopfli] = process.argv.slice(2).map(argument => path.resolve(argument));
const here = path.dirname(new URL(import.meta.url).pathname);
// The programs' files, by the names the page asks for them by.
const { SearchProgram, ExplorerProgram } = /** @type {typeof import('../site/program-files.js')} */ (
  await import(new URL(`file://${path.join(site, 'program-files.js')}`).href)
);
const read = (/** @type {string} */ file) => fs.readFileSync(path.join(site, file), 'utf8');

// The site's resources.js, wherever it is imported from, is this folder's.
/** @type {esbuild.Plugin} */
const oneFileResources = {
  name: 'one-file-resources',
  setup(build) {
    build.onResolve({ filter: /^\.\/resources\.js$/ }, () => ({ path: path.join(here, 'resources.js') }));
  },
};
/**
 * @param {string} entry
 * @param {esbuild.Format} format
 */
async function bundle(entry, format) {
  const built = await esbuild.build({
    entryPoints: [path.join(site, entry)],
    bundle: true,
    format,
    target: 'es2022',
    charset: 'utf8',
    // A file handed out is read by browsers, not people; minified, it is 28 KB smaller
    // compressed. The site keeps its scripts as they are written.
    minify: true,
    write: false,
    logLevel: 'error',
    plugins: [oneFileResources],
  });
  // Inside a script element, "</script" would end it early; "<\/" means the same to
  // JavaScript wherever it can occur, in a string, a template or a regular expression.
  return built.outputFiles[0].text.replaceAll('</', '<\\/');
}

const hash = (/** @type {string} */ text) =>
  `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const packed = (/** @type {string} */ file) =>
  execFileSync(zopfli, ['-c', '--gzip', path.join(site, file)], { maxBuffer: 1 << 26 }).toString('base64');
/** @type {(id: string, type: string, text: string) => string} */
const block = (id, type, text) => `<script type="${type}" id="${id}">\n${text.replace(/.{1,120}/g, '$&\n')}</script>`;

const errors = read('page-errors.js');
const app = await bundle('app.js', 'esm');
const worker = await bundle('explore-worker.js', 'iife');
const policy = [
  "default-src 'none'",
  `script-src ${hash(errors)} ${hash(app)} 'wasm-unsafe-eval'`,
  "style-src 'unsafe-inline'",
  'img-src data: blob:',
  'worker-src blob:',
  "connect-src 'none'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

let html = read('index.html')
  .replace(
    /<meta http-equiv="Content-Security-Policy"\s+content="[^"]*">/,
    `<meta http-equiv="Content-Security-Policy"\n        content="${policy}">`,
  )
  .replace(/\s*<!--[^>]*-->\s*(?=<link rel="preload")/, '\n  ')
  .replace(/\s*<link rel="(?:modulepreload|preload)"[^>]*>/g, '')
  .replace(
    /<link rel="icon" href="favicon.svg"/,
    `<link rel="icon" href="data:image/svg+xml;base64,${Buffer.from(read('favicon.svg')).toString('base64')}"`,
  )
  .replace(/<link rel="stylesheet" href="([^"]+)">/g, (_, file) => `<style>\n${read(file)}</style>`)
  .replace('<script src="page-errors.js"></script>', () => `<script>${errors}</script>`)
  .replace('<script type="module" src="app.js"></script>', () => `<script type="module">${app}</script>`)
  .replace('</body>', () =>
    [
      ...[SearchProgram, ExplorerProgram].map(name => block(name, 'application/octet-stream', packed(name))),
      `<script type="text/plain" id="explore-worker.js">${worker}</script>`,
      '</body>',
    ].join('\n'),
  );

// Whatever still names a file would be fetched, and from disk would fail: none may be left.
// A link to a part of the page (#...) or to the page itself with settings (?...) names none.
// The markup is what is read, the scripts' own text left out: a library's string of markup
// fetches nothing, and the page's policy refuses what a script might try to.
const markup = html.replace(/(<script\b[^>]*>)[\s\S]*?<\/script>/g, '$1</script>');
const leftOver = markup.match(/\s(?:src|href)="(?!data:|#|\?)[^"]*"/g);
if (leftOver) throw new Error(`the page still names files: ${leftOver.join(', ')}`);
fs.writeFileSync(output, html);
