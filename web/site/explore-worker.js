// Runs the explorer's computation off the page's thread, so that the page never freezes.
// Takes a Request, its module the compiled computation (the page compiles it, so that the
// worker fetches nothing), and answers with WorkerMessages: progress now and then, and at
// the end the run done (its results, CSV, SVG and findings as JSON) or failed.
import { BadDescriptor, givenInput, runCommand } from './wasi-host.js';
// The descriptors the computation writes: the results, errors, CSV, SVG, progress, and JSON.
import {
  ResultsDescriptor as Results,
  ErrorsDescriptor as Errors,
  CsvDescriptor as Csv,
  SvgDescriptor as Svg,
  ProgressDescriptor as Progress,
  JsonDescriptor as Json,
  BlocksDescriptor as Blocks,
} from './contract.js';
// Milliseconds between the reports of progress passed on to the page.
const ReportEvery = 100;

/**
 * What the page asks for: the computation compiled, its command line's arguments, and its
 * standard input: the numbers of a replay, or the sums of a shared simulation's blocks.
 * @typedef {object} Request
 * @property {WebAssembly.Module} module
 * @property {string[]} args
 * @property {string | Uint8Array} [input]
 */

/**
 * What the computation gave at its end.
 * @typedef {object} Done
 * @property {number} status
 * @property {string} results the results, or the trace, as text
 * @property {string} csv
 * @property {string} svg
 * @property {string} json the findings, or the trace, as data
 * @property {string} errors
 * @property {number} memory the computation's memory at its end, the most it used
 */

/**
 * What the worker tells the page, told apart by its kind: how far the run has got (runs
 * done of the total), a share's blocks' sums as the computation wrote them, the run done,
 * whatever its status, or the run failed (a trap, memory refused), with the error's name
 * and message.
 * @typedef {{ kind: 'progress', progress: [number, number] }
 *   | { kind: 'sums', sums: Uint8Array }
 *   | { kind: 'done', done: Done }
 *   | { kind: 'failed', failed: string }} WorkerMessage
 */

/** @param {WorkerMessage} message @param {Transferable[]} [moved] */
const report = (message, moved = []) => self.postMessage(message, { transfer: moved });

// Whatever goes wrong in a run (a trap, memory refused) ends it with a message, so the page
// is never left waiting for a result that will not come.
self.onmessage = async (/** @type {MessageEvent<Request>} */ { data }) => {
  try {
    await explore(data);
  } catch (error) {
    report({ kind: 'failed', failed: error instanceof Error ? `${error.name}: ${error.message}` : `Error: ${error}` });
  }
};

/** @param {Request} request */
async function explore({ module, args, input }) {
  const decoders = new Map([Results, Errors, Csv, Svg, Progress, Json].map(fd => [fd, new TextDecoder()]));
  const texts = new Map([...decoders.keys()].map(fd => [fd, '']));
  let reportedAt = -Infinity;
  /** @type {(descriptor: number, bytes: Uint8Array) => number} */
  const write = (descriptor, bytes) => {
    // A copy, handed over whole: the host still counts what was written in its own.
    if (descriptor === Blocks) {
      const sums = bytes.slice();
      report({ kind: 'sums', sums }, [sums.buffer]);
      return 0;
    }
    const decoder = decoders.get(descriptor);
    if (!decoder) return BadDescriptor;
    const text = decoder.decode(bytes, { stream: true });
    if (descriptor === Progress) {
      // The page can show no more than one report a frame, and in some engines each one
      // it is sent costs the page's drawing time that the computation, sharing the
      // machine's cores, then lacks: a report goes on only some time after the last.
      const [done, total] = (text.trim().split('\n').at(-1) ?? '').split(' ').map(Number);
      const now = performance.now();
      if (now - reportedAt >= ReportEvery || done === total) {
        reportedAt = now;
        report({ kind: 'progress', progress: [done, total] });
      }
    } else {
      texts.set(descriptor, texts.get(descriptor) + text);
    }
    return 0;
  };
  let memory = 0;
  const status = await runCommand(module, {
    memoryUsed: bytes => (memory = bytes),
    args,
    input: givenInput(input ?? ''),
    write,
    isTerminal: () => false,
    name: 'transposition-explore',
  });
  /** @param {number} descriptor */
  const written = descriptor => texts.get(descriptor) ?? '';
  report({
    kind: 'done',
    done: {
      status,
      results: written(Results),
      csv: written(Csv),
      svg: written(Svg),
      json: written(Json),
      errors: written(Errors),
      memory,
    },
  });
}
