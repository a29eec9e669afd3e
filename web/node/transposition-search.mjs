#!/usr/bin/env node
// The web page's program as a console program: the same .wasm, with Node's standard input
// and output, so that its dialogues can be checked byte for byte without a browser.
import fs from 'node:fs';
import tty from 'node:tty';
import { BadDescriptor, runCommand } from './site/wasi-host.js';

const program = new URL('./site/transposition-search.wasm', import.meta.url);

// Standard input as Node delivers it, in whatever chunks arrive; ready when a chunk is
// queued or the input has ended, as poll() says of a pipe.
/** @returns {import('./site/wasi-host.js').Input} */
function standardInput() {
  /** @type {Buffer[]} */
  const chunks = [];
  let ended = false;
  let wake = () => {};
  // Bytes, as no encoding was set.
  process.stdin.on('data', (/** @type {Buffer} */ chunk) => {
    chunks.push(chunk);
    wake();
  });
  const finish = () => {
    ended = true;
    wake();
  };
  process.stdin.on('end', finish);
  process.stdin.on('error', finish); // a failed read ends the input, as in the program
  return {
    ready: () => chunks.length > 0 || ended,
    read(limit) {
      const chunk = chunks.shift();
      if (!chunk) return new Uint8Array(0);
      if (chunk.length > limit) chunks.unshift(chunk.subarray(limit));
      return chunk.subarray(0, limit);
    },
    waitUntilReady: () => new Promise(resolve => (wake = () => resolve())),
  };
}

// The errno values of the failures a write can meet, as WASI numbers them.
/** @type {Record<string, number>} */
const WasiErrno = { EIO: 29, EPIPE: 64, ENOSPC: 51, EBADF: BadDescriptor };

// Writes everything, waiting out a descriptor that Node has made non-blocking; a failure
// goes back to the program as its errno, so that it can report it and fail.
/**
 * @param {number} descriptor
 * @param {Uint8Array} bytes
 */
function write(descriptor, bytes) {
  if (descriptor > 2) return BadDescriptor;
  let offset = 0;
  while (offset < bytes.length) {
    try {
      offset += fs.writeSync(descriptor, bytes, offset);
    } catch (error) {
      const code = /** @type {NodeJS.ErrnoException} */ (error).code ?? '';
      if (code === 'EAGAIN') continue;
      return WasiErrno[code] ?? WasiErrno.EIO;
    }
  }
  return 0;
}

const module = await WebAssembly.compile(fs.readFileSync(program));
process.exitCode = await runCommand(module, {
  input: standardInput(),
  write,
  isTerminal: descriptor => tty.isatty(descriptor),
  name: 'transposition-search',
});
process.stdin.destroy();
