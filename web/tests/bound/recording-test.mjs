// Stands in for node:test while a file of tests is planned: it records each test's and each
// hook's time bound and runs none of them. A test without a bound of its own is recorded as
// such, so that the plan can refuse it.

/** @typedef {{ kind: 'test' | 'hook', name: string, timeout: number | undefined }} Planned */

/** @type {Planned[]} */
export const planned = [];

/**
 * The options of a test or a hook, wherever the call put them.
 * @param {unknown[]} args
 * @returns {{ timeout?: number, skip?: unknown, todo?: unknown }}
 */
const optionsOf = args => /** @type {any} */ (args.find(arg => arg && typeof arg === 'object')) ?? {};

/** @param {unknown[]} args */
export function test(...args) {
  const options = optionsOf(args);
  if (options.skip || options.todo) return;
  const name = typeof args[0] === 'string' ? args[0] : '(unnamed)';
  planned.push({ kind: 'test', name, timeout: options.timeout });
}
export const it = test;

/**
 * A suite's body registers its tests at once, as node:test's does.
 * @param {unknown[]} args
 */
export function describe(...args) {
  const body = args.find(arg => typeof arg === 'function');
  if (typeof body === 'function') body();
}

/** @param {string} name */
const hook =
  name =>
  (/** @type {unknown[]} */ ...args) =>
    planned.push({ kind: 'hook', name, timeout: optionsOf(args).timeout });
export const before = hook('before');
export const after = hook('after');
export const beforeEach = hook('beforeEach');
export const afterEach = hook('afterEach');
export default test;
