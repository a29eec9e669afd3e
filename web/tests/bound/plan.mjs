// Loads a file of tests with node:test answered by the recording stand-in, and prints what it
// planned as JSON on standard output: node --import ./plan.mjs FILE
import { register } from 'node:module';

register('./hooks.mjs', import.meta.url);
const { planned } = await import('./recording-test.mjs');
process.on('beforeExit', () => {
  process.stdout.write(JSON.stringify(planned));
  process.exit(0);
});
