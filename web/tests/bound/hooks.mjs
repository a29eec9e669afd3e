// Module hooks for planning a file of tests: node:test is answered by the recording stand-in.
const Recording = new URL('./recording-test.mjs', import.meta.url).href;

/**
 * @param {string} specifier
 * @param {object} context
 * @param {(specifier: string, context: object) => Promise<object>} next
 */
export async function resolve(specifier, context, next) {
  if (specifier === 'node:test' || specifier === 'test') return { url: Recording, shortCircuit: true };
  return next(specifier, context);
}
