// Runs the explorer's computation off the page's thread, so that the page never freezes.
// Takes { module, args, input }, module being the compiled computation (the page compiles
// it, so that the worker fetches nothing), posts { progress: [done, total] } now and then,
// and at the end { done: { status, table, csv, svg, json, errors, memory } }, json being the
// findings (or the trace) as data and memory the computation's memory at its end, the most
// it used.
import { BadDescriptor, runCommand } from './wasi-host.js';
// The descriptors the computation writes: the table, errors, CSV, SVG, progress, and JSON.
const Table = 1;
const Errors = 2;
const Csv = 3;
const Svg = 4;
const Progress = 5;
const Json = 6;
// Milliseconds between the reports of progress passed on to the page.
const ReportEvery = 100;

// Standard input that is all there from the start: the numbers to replay.
function givenInput(text) {
  let left = new TextEncoder().encode(text);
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

// Whatever goes wrong in a run (a trap, memory refused) ends it with a message, so the page
// is never left waiting for a result that will not come.
self.onmessage = async ({ data }) => {
  try {
    await explore(data);
  } catch (error) {
    self.postMessage({ failed: `${error?.name ?? 'Error'}: ${error?.message ?? error}` });
  }
};

async function explore({ module, args, input }) {
  const decoders = new Map([Table, Errors, Csv, Svg, Progress, Json].map(fd => [fd, new TextDecoder()]));
  const texts = new Map([...decoders.keys()].map(fd => [fd, '']));
  let reportedAt = -Infinity;
  const write = (descriptor, bytes) => {
    if (!decoders.has(descriptor)) return BadDescriptor;
    const text = decoders.get(descriptor).decode(bytes, { stream: true });
    if (descriptor === Progress) {
      // The page can show no more than one report a frame, and in some engines each one
      // it is sent costs the page's drawing time that the computation, sharing the
      // machine's cores, then lacks: a report goes on only some time after the last.
      const [done, total] = text.trim().split('\n').at(-1).split(' ').map(Number);
      const now = performance.now();
      if (now - reportedAt >= ReportEvery || done === total) {
        reportedAt = now;
        self.postMessage({ progress: [done, total] });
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
  self.postMessage({
    done: {
      status,
      table: texts.get(Table),
      csv: texts.get(Csv),
      svg: texts.get(Svg),
      json: texts.get(Json),
      errors: texts.get(Errors),
      memory,
    },
  });
}
