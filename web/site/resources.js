// Where the page's programs come from: here, files beside the page, fetched when first
// wanted. The page in one file has its own version of this module, with everything inside.
import { compileProgram } from './wasi-host.js';

/** @type {Map<string, Promise<WebAssembly.Module>>} */
const compiled = new Map();

// The compiled program `name` (such as 'transposition-search.wasm'), compiled once. A
// fetch that failed is not kept: the next call tries again, the connection may be back.
/**
 * @param {string} name
 * @returns {Promise<WebAssembly.Module>}
 */
export function program(name) {
  if (!compiled.has(name)) {
    const compiling = compileProgram(name);
    compiling.catch(() => compiled.delete(name));
    compiled.set(name, compiling);
  }
  return /** @type {Promise<WebAssembly.Module>} */ (compiled.get(name));
}

// A new worker for the explorer's computation.
export function explorerWorker() {
  return new Worker(new URL('explore-worker.js', import.meta.url), { type: 'module' });
}
