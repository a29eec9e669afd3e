// Where the page's programs come from when the whole page is one file: from inside it. The
// programs are kept as gzip-compressed base64 text in blocks of the page that are never run,
// and the explorer's worker as the text of a classic script, started from a blob: a page
// opened from disk may fetch nothing, and a module worker from a blob is refused by some
// browsers.

/** @type {Map<string, Promise<WebAssembly.Module>>} */
const compiled = new Map();

/**
 * The bytes kept in the block with this id.
 * @param {string} id
 */
async function embedded(id) {
  const text = block(id).trim();
  const packed = Uint8Array.from(atob(text), character => character.charCodeAt(0));
  const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Response(unpacked).arrayBuffer();
}

/**
 * The text of the block with this id, which the one-file build wrote into the page.
 * @param {string} id
 */
function block(id) {
  return /** @type {HTMLElement} */ (document.getElementById(id)).textContent ?? '';
}

/**
 * The compiled program `name` (such as 'transposition-search.wasm'), compiled once.
 * @param {string} name
 * @returns {Promise<WebAssembly.Module>}
 */
export function program(name) {
  if (!compiled.has(name))
    compiled.set(
      name,
      embedded(name).then(bytes => WebAssembly.compile(bytes)),
    );
  return /** @type {Promise<WebAssembly.Module>} */ (compiled.get(name));
}

/** @type {string | null} */
let workerUrl = null;
// A new worker for the explorer's computation.
export function explorerWorker() {
  workerUrl ??= URL.createObjectURL(new Blob([block('explore-worker.js')], { type: 'text/javascript' }));
  return new Worker(workerUrl);
}
