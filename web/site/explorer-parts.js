// What makes the explorer's runs and shows their findings, fetched only once the page has
// shown its first prompt, which waits for none of it, or when a run is asked for before then.

// The workers' pool, what the computation noted of a run, and the results' part, which draws
// the findings and settles the guess.
const runParts = async () => {
  const [{ ExplorePool }, { warningLines }, { ExplorerResults }] = await Promise.all([
    import('./explore-pool.js'),
    import('./findings-view.js'),
    import('./explorer-results.js'),
  ]);
  return { ExplorePool, warningLines, ExplorerResults };
};
/** @typedef {Awaited<ReturnType<typeof runParts>>} RunParts */
/** @type {Promise<RunParts> | null} */
let fetchingParts = null;
/** @type {RunParts | null} */
let parts = null; // once fetched

// A fetch that failed is not kept: the next run tries again, the connection may be back.
/** @returns {Promise<RunParts>} */
export const fetchParts = () => {
  fetchingParts ??= runParts().then(
    fetched => (parts = fetched),
    error => {
      fetchingParts = null;
      throw error;
    },
  );
  return fetchingParts;
};

// The parts, where they have come already; a run that finds none waits for fetchParts.
export const fetchedParts = () => parts;

// Once the page has shown its first prompt: so that a first Run waits for no fetch.
export const prepareRuns = () => fetchParts().catch(() => {});
