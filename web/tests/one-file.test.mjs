// The page in one file, as a teacher hands it out: opened from disk it runs the program and
// the explorer with nothing fetched, and served by a careful host with a strict policy it
// runs the same. TS_BROWSER names the engine; TS_PAGE is the file; TS_CASES the recorded
// cases; TS_NATIVE_EXPLORER the native tool whose figures the page's must equal.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { asShown, forTheseTests, fromEnvironment, screen, Viewports, waitForEnd, waitForRead } from './page.mjs';
import { figuresOf, finished, nativeRun, shownFigures } from './panel.mjs';

const engine = process.env.TS_BROWSER ?? 'chromium';
const file = path.resolve(fromEnvironment('TS_PAGE'));
const TestTimeout = { timeout: 60_000 };

// The policy a careful host sends with the page, and the one the page holds itself.
const pagePolicy = () =>
  fs.readFileSync(file, 'utf8').match(/http-equiv="Content-Security-Policy"\s+content="([^"]+)"/)?.[1] ?? '';

const under = forTheseTests(engine);
/** @type {http.Server} */
let host;
before(async () => {
  host = http.createServer((request, response) => {
    response.writeHead(200, {
      'Content-Type': 'text/html; charset=utf-8',
      'Content-Security-Policy': pagePolicy(),
      'X-Content-Type-Options': 'nosniff',
    });
    response.end(fs.readFileSync(file));
  });
  await new Promise(resolve => host.listen(0, '127.0.0.1', () => resolve(null)));
});
after(() => {
  host?.close();
});

// Opens `url` in a fresh page that notes every request the browser makes for it, where the
// engine's driver tells (WebDriver does not: there the page's own record of resources and
// of what its policy refused stands in), and every error.
/** @param {string} url */
async function openNoting(url) {
  const page = await under.browser.newPage();
  await page.setViewport(Viewports.laptop);
  /** @type {string[]} */
  const requests = [];
  /** @type {string[]} */
  const errors = [];
  if (engine !== 'webkit') {
    page.on('request', request => requests.push(request.url()));
    page.on('console', message => message.type() === 'error' && errors.push(message.text()));
  }
  page.on('pageerror', error => errors.push(error instanceof Error ? error.message : String(error)));
  await page.goto(url);
  const resources = async () => [
    ...requests,
    ...(await page.evaluate(() => performance.getEntriesByType('resource').map(entry => entry.name))),
  ];
  return { page, errors, resources };
}

// The console example typed at the terminal, the screen compared at its end.
/** @param {import('./page.mjs').Page} page */
async function consoleExample(page) {
  const typed = fs.readFileSync(path.join(fromEnvironment('TS_CASES'), 'console-example.in'), 'utf8');
  const output = fs.readFileSync(path.join(fromEnvironment('TS_CASES'), 'console-example.out'), 'utf8');
  await waitForRead(page, 1);
  await page.click('#terminal');
  for (const line of typed.split('\n').slice(0, -1)) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  assert.equal(await waitForEnd(page), 0);
  const lines = typed.split('\n').slice(0, -1);
  const shown = output
    .split(/(?<=To Exit: |Press <Enter> To Exit)/)
    .map((piece, turn) => piece + (turn < lines.length ? `${lines[turn]}\n` : ''))
    .join('');
  assert.equal(await screen(page), await asShown(page, shown));
}

// From disk, the page's address is a path on this computer: the link's words say so, and
// give what can be shared instead.
test(`${engine}: a link to the searches made from disk says what can be shared`, TestTimeout, async () => {
  const { page, errors } = await openNoting(pathToFileURL(file).href);
  await waitForRead(page, 1);
  await page.click('#terminal');
  await page.keyboard.type('7 7 10\n');
  await waitForRead(page, 2);
  await page.click('#link-searches');
  const words = await page.$eval('#link-status', status => status.textContent ?? '');
  assert.match(words, /this page is a file on this computer, so the address opens only here/);
  assert.match(words, /add #searches=7\.7\.10 to the end of its address\.$/);
  // A code for phones would hold the same path on this computer: none is shown.
  assert.equal(await page.$eval('#link-code', figure => /** @type {HTMLElement} */ (figure).hidden), true);
  assert.deepEqual(errors, []);
  await page.close();
});

const settings = [
  '--pattern',
  'zipf',
  '--exponent',
  '1',
  '--size',
  '11',
  '--runs',
  '10000',
  '--accesses',
  '1000',
  '--seed',
  '20261215',
];

test(
  `${engine}: opened from disk, the program, the explorer's default run and a replay fetch nothing`,
  TestTimeout,
  async () => {
    const { page, errors, resources } = await openNoting(pathToFileURL(file).href);
    await consoleExample(page);
    await page.click('#explorer button[type=submit]');
    assert.equal(await finished(page), 'done');
    assert.deepEqual(await shownFigures(page, 'explore-table'), figuresOf(nativeRun(settings)));
    await page.click('#explore-replay');
    await page.waitForFunction(() => (document.getElementById('explore-trace')?.textContent ?? '') !== '', {
      timeout: 25_000,
    });
    assert.deepEqual(
      await shownFigures(page, 'explore-table'),
      figuresOf(nativeRun(['--replay', '-'], '7\n7\n12\n0\n\n'), { everySearchElsewhere: true }),
    );
    const elsewhere = (await resources()).filter(
      url => url !== pathToFileURL(file).href && !/^(?:blob|data):/.test(url),
    );
    assert.deepEqual(elsewhere, []);
    assert.deepEqual(errors, []);
    await page.close();
  },
);

test(`${engine}: served with a strict policy and nosniff, the page runs as from disk`, TestTimeout, async () => {
  const { page, errors, resources } = await openNoting(
    `http://127.0.0.1:${/** @type {import('node:net').AddressInfo} */ (host.address()).port}/transposition-search.html`,
  );
  await consoleExample(page);
  await page.click('#explorer button[type=submit]');
  assert.equal(await finished(page), 'done');
  const elsewhere = (await resources()).filter(
    url => !url.startsWith('http://127.0.0.1') && !/^(?:blob|data):/.test(url),
  );
  assert.deepEqual(elsewhere, []);
  assert.deepEqual(errors, []);
  await page.close();
});
