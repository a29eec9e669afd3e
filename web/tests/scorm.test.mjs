// The page as a SCORM 1.2 package, launched as a learning platform launches it: the package
// the web build made (TS_SCORM), unpacked, its activity in a frame of a page that holds the
// platform's side of SCORM, scorm-again's run-time, as window.API. An exercise done in the
// frame reaches the run-time as a score and a completed attempt. TS_BROWSER names the engine.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fromEnvironment, launch, serve } from './page.mjs';
import { scratchFolder } from './scratch.mjs';

const engine = process.env.TS_BROWSER ?? 'chromium';
const TestTimeout = { timeout: 60_000 };

// The platform's page: the run-time, every value the activity sets kept as it comes, and
// the activity launched as the manifest says, in a frame.
/** @param {string} launched */
const platformPage = launched => `<!doctype html>
<html lang="en">
<head><meta charset="utf-8"><title>A learning platform</title>
<script src="scorm12.min.js"></script>
<script>
  window.received = [];
  window.API = new Scorm12API({ autocommit: false, logLevel: 5 });
  window.API.on('LMSInitialize', () => window.received.push(['LMSInitialize']));
  window.API.on('LMSSetValue.cmi.*', (element, value) => window.received.push([element, value]));
  window.API.on('LMSCommit', () => window.received.push(['LMSCommit']));
</script></head>
<body><iframe id="activity" title="The activity" src="${launched}" width="1200" height="900"></iframe></body>
</html>
`;

test('the package launched by a SCORM run-time reports an exercise’s score and completion', TestTimeout, async () => {
  const folder = scratchFolder('ts-scorm-');
  const unpacked = spawnSync('python3', ['-m', 'zipfile', '-e', fromEnvironment('TS_SCORM'), folder]);
  assert.equal(unpacked.status, 0, String(unpacked.stderr));
  const manifest = fs.readFileSync(path.join(folder, 'imsmanifest.xml'), 'utf8');
  const href = manifest.match(/<resource [^>]*href="([^"]+)"/)?.[1];
  const parameters = manifest.match(/<item [^>]*parameters="([^"]+)"/)?.[1];
  assert.ok(href && fs.existsSync(path.join(folder, href)), `the manifest's activity is not in the package: ${href}`);
  assert.equal(parameters, '#exercise=random.10');
  fs.copyFileSync(
    path.resolve(import.meta.dirname, '../node_modules/scorm-again/dist/scorm12.min.js'),
    path.join(folder, 'scorm12.min.js'),
  );
  // Two searches, as a teacher's own exercise would give them in the item's parameters.
  fs.writeFileSync(path.join(folder, 'platform.html'), platformPage(`${href}#exercise=7.11`));
  const { server, url } = await serve(folder);
  const browser = await launch(engine);
  try {
    const page = await browser.newPage();
    /** @type {string[]} */
    const errors = [];
    page.on('pageerror', error => errors.push(error instanceof Error ? error.message : String(error)));
    await page.goto(`${url}platform.html`);
    const frame = await (await page.waitForSelector('#activity'))?.contentFrame();
    assert.ok(frame, 'the activity has no frame');
    await page.waitForFunction(() => window.received.some(([name]) => name === 'LMSInitialize'));
    // One right answer (7 at position 2, 7 and 1 exchanged) and one wrong (11 is at the front).
    for (const [index, [place, exchange]] of /** @type {const} */ ([
      ['2', '2'],
      ['3', '3'],
    ]).entries()) {
      await frame.waitForFunction(
        search => document.getElementById('exercise-progress')?.textContent === `Search ${search} of 2.`,
        {},
        index + 1,
      );
      await frame.waitForFunction(() => document.getElementById('predict')?.hidden === false);
      await frame.click(`#predict-place input[value="${place}"]`);
      await frame.click(`#predict-exchange input[value="${exchange}"]`);
      await frame.click('#predict-check');
    }
    await page.waitForFunction(() => window.API.cmi.core.lesson_status === 'completed');
    const reported = await page.evaluate(() => ({
      raw: window.API.cmi.core.score.raw,
      max: window.API.cmi.core.score.max,
      status: window.API.cmi.core.lesson_status,
      received: window.received,
    }));
    assert.equal(reported.raw, '50');
    assert.equal(reported.max, '100');
    assert.deepEqual(
      reported.received.map(([name]) => name),
      [
        'LMSInitialize',
        'cmi.core.lesson_status',
        'LMSCommit',
        'cmi.core.score.min',
        'cmi.core.score.max',
        'cmi.core.score.raw',
        'cmi.core.lesson_status',
        'LMSCommit',
      ],
    );
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
