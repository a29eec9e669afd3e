// Where the page's programs come from: here, files beside the page, fetched when first
// wanted. The page in one file has its own version of this module, with everything inside.
import { compileProgram } from './wasi-host.js';

const compiled = new Map();

// The compiled program `name` (such as 'transposition-search.wasm'), compiled once.
export function program(name) {
  if (!compiled.has(name)) compiled.set(name, compileProgram(name));
  return compiled.get(name);
}

// A new worker for the explorer's computation.
export function explorerWorker() {
  return new Worker(new URL('explore-worker.js', import.meta.url), { type: 'module' });
}
