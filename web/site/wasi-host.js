// The system a WASI command sees, answered from JavaScript: in the page and under Node alike.
//
// The program is a console program: it reads standard input and writes standard output and
// error, asks poll() whether a read would wait, and exits. Its one read that may wait is
// made asynchronous by binaryen's Asyncify transform: the read unwinds the program's stack,
// the host awaits the input, then rewinds the stack into the same read, now with data. So
// the page never blocks while the program waits, just as a console never freezes.

import { AsyncifyDataSize } from './contract.js';

const Errno = Object.freeze({
  Success: 0,
  BadDescriptor: 8,
  Invalid: 28,
  NotImplemented: 52,
  NotSeekable: 70,
});

const FileType = Object.freeze({ Unknown: 0, CharacterDevice: 2 });
const EventType = Object.freeze({ Clock: 0, FdRead: 1, FdWrite: 2 });
const AllRights = 0xffffffffn;
// A terminal cannot seek or tell, which is how the C library recognises one.
const TerminalRights = AllRights & ~((1n << 2n) | (1n << 5n));

// Asyncify's states, as its asyncify_get_state export reports them.
const Unwinding = 1;
const Rewinding = 2;

// Thrown by proc_exit to leave the program; its status is the program's exit status.
class ProcessExit extends Error {
  /** @param {number} status */
  constructor(status) {
    super(`exit status ${status}`);
    this.status = status;
  }
}

// Standard input as the program sees it. Implementations say whether a read would return
// at once (ready), deliver at most `limit` bytes when it would (read: an empty array at the
// end of input), and resolve `waitUntilReady` once it would; `reading`, where given, is told
// of each read before it is asked whether the read would wait.
/**
 * @typedef {object} Input
 * @property {() => boolean} ready
 * @property {(limit: number) => Uint8Array} read
 * @property {() => Promise<void>} waitUntilReady
 * @property {() => void} [reading]
 */
// Output: write(descriptor, bytes) returns an errno value, 0 when all was written; a
// descriptor it does not know gets Errno.BadDescriptor.
// isTerminal(descriptor) says whether the descriptor is a terminal.
export const BadDescriptor = Errno.BadDescriptor;

/**
 * What a command is run with.
 * @typedef {object} Command
 * @property {Input} input
 * @property {(descriptor: number, bytes: Uint8Array) => number} write
 * @property {(descriptor: number) => boolean} isTerminal
 * @property {string} name
 * @property {string[]} [args]
 * @property {(bytes: number) => void} [memoryUsed]
 */

/**
 * The exports of a WASI command, with Asyncify's where it was transformed.
 * @typedef {object} CommandExports
 * @property {WebAssembly.Memory} memory
 * @property {() => void} _start
 * @property {WebAssembly.Global} TsAsyncifyData
 * @property {() => number} asyncify_get_state
 * @property {(data: number) => void} asyncify_start_unwind
 * @property {() => void} asyncify_stop_unwind
 * @property {(data: number) => void} asyncify_start_rewind
 * @property {() => void} asyncify_stop_rewind
 */

// The running program as its system calls see it: its command, its exports once
// instantiated, the read it waits on, and views of its memory. The views are made afresh
// only when the memory has grown, which leaves the old ones empty: a paste makes a few calls
// a line, and a view for each was most of their cost.
class RunningProgram {
  /** @type {CommandExports} */
  exports = /** @type {CommandExports} */ (/** @type {unknown} */ (null));
  /** @type {Promise<void> | null} */
  pendingInput = null;
  /** @type {Uint8Array | null} */
  #array = null;
  /** @type {DataView | null} */
  #view = null;

  /**
   * @param {WebAssembly.Module} module
   * @param {Command} command
   */
  constructor(module, command) {
    this.command = command;
    // Known from the module before it runs: its calls ask, and they may come first.
    this.asyncify = WebAssembly.Module.exports(module).some(({ name }) => name === 'asyncify_get_state');
    this.commandLine = [command.name, ...(command.args ?? [])].map(argument =>
      new TextEncoder().encode(`${argument}\0`),
    );
  }

  bytes() {
    if (!this.#array?.length) {
      this.#array = new Uint8Array(this.exports.memory.buffer);
      this.#view = new DataView(this.exports.memory.buffer);
    }
    return this.#array;
  }

  view() {
    this.bytes();
    return /** @type {DataView} */ (this.#view);
  }

  asyncifyData() {
    return Number(this.exports.TsAsyncifyData.value);
  }
}

// Standard input: a read that would wait unwinds the program's stack (under Asyncify), to
// be made again once input is ready; otherwise it takes what is there.
/**
 * @param {RunningProgram} program
 * @param {number} descriptor
 * @param {number} iovecs
 * @param {number} count
 * @param {number} readCount
 */
function fdRead(program, descriptor, iovecs, count, readCount) {
  const { exports, asyncify, command } = program;
  const { input } = command;
  if (descriptor !== 0) return Errno.BadDescriptor;
  if (asyncify && exports.asyncify_get_state() === Rewinding) exports.asyncify_stop_rewind();
  input.reading?.();
  if (asyncify && !input.ready()) {
    program.pendingInput = input.waitUntilReady();
    exports.asyncify_start_unwind(program.asyncifyData());
    return Errno.Success; // ignored: the call is made again once input is ready
  }
  let total = 0;
  for (let index = 0; index < count; index++) {
    const [address, length] = ioVector(program.view(), iovecs, index);
    const chunk = input.read(length);
    program.bytes().set(chunk, address);
    total += chunk.length;
    if (chunk.length < length || !input.ready()) break;
  }
  program.view().setUint32(readCount, total, true);
  return Errno.Success;
}

// Standard output and error, and whatever else the command's write knows: the parts of a
// write gathered into one copy of its own.
/**
 * @param {RunningProgram} program
 * @param {number} descriptor
 * @param {number} iovecs
 * @param {number} count
 * @param {number} writtenCount
 */
function fdWrite(program, descriptor, iovecs, count, writtenCount) {
  if (descriptor < 1) return Errno.BadDescriptor;
  let size = 0;
  for (let index = 0; index < count; index++) size += ioVector(program.view(), iovecs, index)[1];
  const gathered = new Uint8Array(size);
  let offset = 0;
  for (let index = 0; index < count; index++) {
    const [address, length] = ioVector(program.view(), iovecs, index);
    gathered.set(program.bytes().subarray(address, address + length), offset);
    offset += length;
  }
  const error = program.command.write(descriptor, gathered);
  program.view().setUint32(writtenCount, error === 0 ? gathered.length : 0, true);
  return error;
}

// The program only asks whether input is ready now (a timeout of 0), so every clock has
// expired by the time it is looked at: poll never waits.
/**
 * @param {RunningProgram} program
 * @param {number} subscriptions
 * @param {number} events
 * @param {number} count
 * @param {number} eventCount
 */
function pollOneoff(program, subscriptions, events, count, eventCount) {
  const view = program.view();
  const ready = [];
  const clocks = [];
  for (let index = 0; index < count; index++) {
    const at = subscriptions + index * 48;
    const userData = view.getBigUint64(at, true);
    const type = view.getUint8(at + 8);
    const descriptor = view.getUint32(at + 16, true);
    if (type === EventType.Clock) clocks.push({ userData, type, error: 0 });
    else if (type === EventType.FdRead && descriptor !== 0) {
      ready.push({ userData, type, error: Errno.BadDescriptor });
    } else if (type === EventType.FdWrite || program.command.input.ready()) {
      ready.push({ userData, type, error: 0 });
    }
  }
  const fired = ready.length ? ready : clocks;
  fired.forEach((event, index) => {
    const at = events + index * 32;
    view.setBigUint64(at, event.userData, true);
    view.setUint16(at + 8, event.error, true);
    view.setUint8(at + 10, event.type);
    view.setBigUint64(at + 16, 1n, true);
    view.setUint16(at + 24, 0, true);
  });
  view.setUint32(eventCount, fired.length, true);
  return Errno.Success;
}

// The calls the program makes, each given the numbers WebAssembly passes: descriptors,
// counts and addresses in the program's memory.
/**
 * @param {RunningProgram} program
 * @returns {Record<string, (...args: number[]) => number>}
 */
function systemCalls(program) {
  const { commandLine } = program;
  return {
    fd_read: (descriptor, iovecs, count, readCount) => fdRead(program, descriptor, iovecs, count, readCount),
    fd_write: (descriptor, iovecs, count, written) => fdWrite(program, descriptor, iovecs, count, written),
    poll_oneoff: (subscriptions, events, count, eventCount) =>
      pollOneoff(program, subscriptions, events, count, eventCount),
    fd_fdstat_get(descriptor, stat) {
      if (descriptor > 2) return Errno.BadDescriptor;
      const view = program.view();
      const terminal = program.command.isTerminal(descriptor);
      view.setUint8(stat, terminal ? FileType.CharacterDevice : FileType.Unknown);
      view.setUint16(stat + 2, 0, true);
      view.setBigUint64(stat + 8, terminal ? TerminalRights : AllRights, true);
      view.setBigUint64(stat + 16, 0n, true);
      return Errno.Success;
    },
    fd_seek: () => Errno.NotSeekable,
    fd_close: () => Errno.Success,
    fd_prestat_get: () => Errno.BadDescriptor, // no folders are open to the program
    args_sizes_get(argumentCount, bufferSize) {
      program.view().setUint32(argumentCount, commandLine.length, true);
      program.view().setUint32(
        bufferSize,
        commandLine.reduce((sum, part) => sum + part.length, 0),
        true,
      );
      return Errno.Success;
    },
    args_get(argumentPointers, buffer) {
      let at = buffer;
      commandLine.forEach((part, index) => {
        program.bytes().set(part, at);
        program.view().setUint32(argumentPointers + 4 * index, at, true);
        at += part.length;
      });
      return Errno.Success;
    },
    environ_sizes_get(variableCount, bufferSize) {
      program.view().setUint32(variableCount, 0, true);
      program.view().setUint32(bufferSize, 0, true);
      return Errno.Success;
    },
    environ_get: () => Errno.Success,
    proc_exit(status) {
      throw new ProcessExit(status);
    },
  };
}

// Runs `module` (a compiled WebAssembly.Module) to its end, with `args` after its name on
// its command line; resolves to its exit status. A module without Asyncify never waits:
// its input must all be there.
// memoryUsed(bytes), where given, learns the program's memory at its end: the most it had.
/**
 * @param {WebAssembly.Module} module
 * @param {Command} command
 * @returns {Promise<number>}
 */
export async function runCommand(module, command) {
  const program = new RunningProgram(module, command);
  // Whatever else the module imports fails politely instead of failing to link.
  const system = systemCalls(program);
  /** @type {WebAssembly.Imports} */
  const imports = {};
  for (const { module: space, name: call, kind } of WebAssembly.Module.imports(module)) {
    if (kind !== 'function') continue;
    imports[space] ??= {};
    imports[space][call] = system[call] ?? (() => Errno.NotImplemented);
  }
  const instance = await WebAssembly.instantiate(module, imports);
  const exports = /** @type {CommandExports} */ (/** @type {unknown} */ (instance.exports));
  program.exports = exports;
  const data = program.asyncify ? program.asyncifyData() : 0;
  if (program.asyncify) {
    program.view().setUint32(data, data + 8, true);
    program.view().setUint32(data + 4, data + AsyncifyDataSize, true);
  }

  /** @param {number} status */
  const exit = status => {
    command.memoryUsed?.(exports.memory.buffer.byteLength);
    return status;
  };
  for (;;) {
    try {
      exports._start();
    } catch (error) {
      if (error instanceof ProcessExit) return exit(error.status);
      throw error;
    }
    if (!program.asyncify || exports.asyncify_get_state() !== Unwinding) return exit(0);
    exports.asyncify_stop_unwind();
    await program.pendingInput;
    exports.asyncify_start_rewind(data);
  }
}

/**
 * The (address, length) pair of the index-th of an array of WASI iovecs.
 * @param {DataView} view
 * @param {number} iovecs
 * @param {number} index
 * @returns {[number, number]}
 */
function ioVector(view, iovecs, index) {
  const at = iovecs + index * 8;
  return [view.getUint32(at, true), view.getUint32(at + 4, true)];
}

/**
 * Standard input that is all there from the start: `given`, then its end.
 * @param {string | Uint8Array} given
 * @returns {Input}
 */
export function givenInput(given) {
  let left = typeof given === 'string' ? new TextEncoder().encode(given) : given;
  return {
    ready: () => true,
    read(limit) {
      const part = left.subarray(0, limit);
      left = left.subarray(part.length);
      return part;
    },
    waitUntilReady: async () => {},
  };
}

// Compiles the program at `url`; a server that does not label WebAssembly as such costs a
// copy, not a failure.
/**
 * @param {string} url
 * @returns {Promise<WebAssembly.Module>}
 */
export async function compileProgram(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}
