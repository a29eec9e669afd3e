// One run of the explorer's computation in a worker, as the panel, its warm-up and the cost
// line each ask for one: the request posted once the computation is compiled, and what the
// worker says back told apart by its kind. The site and the page in one file share it.

/** @typedef {import('./explore-worker.js').Done} Done */
/** @typedef {import('./explore-worker.js').Request} Request */
/** @typedef {import('./explore-worker.js').WorkerMessage} WorkerMessage */

/**
 * What a run tells whoever asked for it. Ready: the computation is compiled, the request
 * about to go; false keeps it back (the run was dropped meanwhile). Progress: runs done of
 * the total. Done: the run's end, whatever its status. Failed: the run failed in the worker
 * (a trap, memory refused). Broken: the worker itself failed, or the computation could not
 * be fetched; where it is not given, failed is told.
 * @typedef {object} Replies
 * @property {() => boolean} [ready]
 * @property {(progress: [number, number]) => void} [progress]
 * @property {(sums: Uint8Array) => void} [sums] a share's blocks' sums, as they come
 * @property {(done: Done) => void} done
 * @property {(message: string) => void} failed
 * @property {(message: string) => void} [broken]
 */

/**
 * Runs the computation in `worker` with the command line's `args`, and `input` for a replay,
 * once `compiling` gives it; the worker's answers go to `replies`, in place of any earlier
 * run's.
 * @param {Worker} worker
 * @param {Promise<WebAssembly.Module>} compiling
 * @param {{ args: string[], input?: string | Uint8Array }} asked
 * @param {Replies} replies
 */
export function runInWorker(worker, compiling, { args, input }, replies) {
  const broken = replies.broken ?? replies.failed;
  worker.onmessage = (/** @type {MessageEvent<WorkerMessage>} */ { data }) => {
    switch (data.kind) {
      case 'progress':
        replies.progress?.(data.progress);
        return;
      case 'sums':
        replies.sums?.(data.sums);
        return;
      case 'done':
        replies.done(data.done);
        return;
      case 'failed':
        replies.failed(data.failed);
    }
  };
  worker.onerror = event => broken(event.message);
  worker.onmessageerror = () => broken('a message from the computation could not be read');
  compiling.then(
    module => {
      if (replies.ready && !replies.ready()) return;
      /** @type {Request} */
      const request = { module, args, input };
      worker.postMessage(request);
    },
    error => broken(error.message),
  );
}
