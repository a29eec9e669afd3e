// Runs the page's Node tests that need the build (npm run test:built): the programs compiled
// for the page, run by Node, against their recorded dialogues, the contract, the dialogue's
// reader, the native explorer's figures and the schemas of its JSON. They run from the web
// build's folder, through ctest, as the test command runs them; a build not yet made is said
// so, with the commands that make it, and fails rather than finds no tests. The browser tests
// are ctest's too: ctest --test-dir build/web -R Browser.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const Project = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const Built = [
  {
    what: 'the web build',
    file: path.join(Project, 'build/web/site/transposition-explore.wasm'),
    make: 'cmake --preset web && cmake --build --preset web',
  },
  {
    what: "the native explorer (the page's figures and the JSON are tested against it)",
    file: path.join(Project, 'build/default/tools/explore/transposition-explore'),
    make: 'cmake --preset default -DTS_REQUIRE_EXPLORER=ON -DTS_WEB_PAGE=build/web/transposition-search.html && cmake --build --preset default',
  },
];
const missing = Built.filter(({ file }) => !fs.existsSync(file));
for (const { what, make } of missing)
  console.error(`${what} is missing; build it first, from the top of the project: ${make}`);
if (missing.length) process.exit(1);
// Every test is expected to run: one that finds what it needs missing fails.
const run = spawnSync(
  'ctest',
  ['--test-dir', 'build/web', '-R', '^Node\\.', '--output-on-failure', '--no-tests=error'],
  {
    cwd: Project,
    stdio: 'inherit',
    env: { ...process.env, TS_EVERY_TEST: '1' },
  },
);
process.exit(run.status ?? 1);
