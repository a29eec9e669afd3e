// Runs files of tests with node's test runner, bounded by their own tests' bounds added up:
// each file is first loaded with its tests recorded rather than run, and the sum of their
// timeouts, with an allowance for each hook that has none (a browser to start), is the bound
// the run is stopped at, with everything it started. A test with no bound of its own is
// refused, as is a file in which none is planned.
//   node bounded.mjs FILE...
import { spawn, spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// What a hook with no bound of its own, such as one that starts a browser, is allowed.
const HookAllowance = 30_000;
// Loading a file to plan it runs only its top-level code.
const PlanningBound = 60_000;

const here = path.dirname(fileURLToPath(import.meta.url));
const files = process.argv.slice(2);
if (!files.length) throw new Error('usage: node bounded.mjs FILE...');

/**
 * The bound of one file, in milliseconds, and the faults that keep it from having one.
 * @param {string} file
 */
function boundOf(file) {
  const planning = spawnSync(process.execPath, ['--import', path.join(here, 'bound', 'plan.mjs'), file], {
    encoding: 'utf8',
    timeout: PlanningBound,
    env: process.env,
  });
  if (planning.status !== 0) {
    return { bound: 0, faults: [`${file} could not be planned: ${planning.stderr || planning.error}`] };
  }
  /** @type {import('./bound/recording-test.mjs').Planned[]} */
  const planned = JSON.parse(planning.stdout);
  const faults = planned
    .filter(({ kind, timeout }) => kind === 'test' && !(typeof timeout === 'number' && timeout > 0))
    .map(({ name }) => `${file}: the test "${name}" has no time bound of its own`);
  if (!planned.some(({ kind }) => kind === 'test')) faults.push(`${file}: no test is planned`);
  const bound = planned.reduce((sum, { kind, timeout }) => sum + (timeout ?? (kind === 'hook' ? HookAllowance : 0)), 0);
  return { bound, faults };
}

const plans = files.map(boundOf);
const faults = plans.flatMap(plan => plan.faults);
if (faults.length) {
  for (const fault of faults) console.error(fault);
  process.exit(1);
}
const bound = plans.reduce((sum, plan) => sum + plan.bound, 0);
console.log(`# bounded at ${bound / 1000} s: the sum of the tests' and hooks' own bounds`);
// In a group of its own, so that a run over its bound ends with every browser it started.
const run = spawn(process.execPath, ['--test', '--test-reporter=spec', ...files], {
  stdio: 'inherit',
  detached: true,
});
const stop = setTimeout(() => {
  console.error(`the tests ran past their bound of ${bound / 1000} s, and were stopped`);
  process.kill(-(/** @type {number} */ (run.pid)), 'SIGKILL');
}, bound);
// Stopped from outside (ctest's ceiling, Ctrl-C), it stops what it started.
for (const signal of /** @type {const} */ (['SIGTERM', 'SIGINT'])) {
  process.on(signal, () => {
    process.kill(-(/** @type {number} */ (run.pid)), 'SIGKILL');
    process.exit(1);
  });
}
run.on('exit', (code, signal) => {
  clearTimeout(stop);
  process.exit(signal ? 1 : (code ?? 1));
});
