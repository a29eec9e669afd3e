// The teacher's guide inside the page: its link at the foot of the page shows it, and each of
// its links opens its step, a run of the explorer finished with the settings the link names,
// or the program at its prompt. Served from TS_SITE, or the one file TS_PAGE from disk.
// Where TS_GUIDE_SCREENSHOTS names a folder, each step is left there as a picture.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { forTheseTests, open, Viewports, waitForRead } from './page.mjs';
import { finished, OtherNamesOfCost } from './panel.mjs';

const TestTimeout = { timeout: 90_000 };
const pictures = process.env.TS_GUIDE_SCREENSHOTS;

const under = forTheseTests(process.env.TS_BROWSER ?? 'chromium');

// The table after `searches` from the program's first table, each found number moved one
// place forward.
/** @param {string[]} searches */
function transposed(searches) {
  const table = ['11', '1', '7', '5', '8', '2', '9', '4', '6', '3', '10'];
  for (const number of searches) {
    const at = table.indexOf(number);
    if (at > 0) [table[at - 1], table[at]] = [table[at], table[at - 1]];
  }
  return table;
}

// The searches a link to the program holds, and the rule it chooses to make pay ('' for none):
// "#searches=10.3&pay=bit", "#pay=bit".
/** @param {string} href */
function linkedTo(href) {
  const parts = new URLSearchParams(href.slice(1));
  return { searches: parts.get('searches')?.split('.') ?? [], paid: parts.get('pay') ?? '' };
}

// The rule chosen to make pay, as its menu shows it.
const paidShown = (/** @type {import('./page.mjs').Page} */ page) =>
  page.$eval('#pay-rule', select => /** @type {HTMLSelectElement} */ (select).value);

// Resolves once a link to a run has brought in the page it names, loaded: waited for on
// the page, as every engine's driver can.
/** @type {(page: import('./page.mjs').Page, href: string) => Promise<unknown>} */
const arrived = (page, href) =>
  page.waitForFunction(
    search => location.search === search && document.readyState === 'complete',
    {},
    href.slice(0, href.indexOf('#')),
  );

const guideShown = (/** @type {import('./page.mjs').Page} */ page) =>
  page.$eval(
    '#teaching',
    guide => getComputedStyle(guide).display !== 'none' && /** @type {HTMLElement} */ (guide).offsetHeight > 0,
  );

test("the page's link for teachers shows the guide, hidden until then", TestTimeout, async () => {
  const { page, errors } = await open(under.browser, under.url);
  await waitForRead(page, 1);
  assert.equal(await guideShown(page), false, 'the guide shows before its link is followed');
  assert.equal(
    await page.$$eval('footer a[href="#teaching"]', found => found.length),
    1,
    'the page has no link to the guide at its foot',
  );
  await page.click('footer a[href="#teaching"]');
  await page.waitForFunction(() => location.hash === '#teaching');
  assert.equal(await guideShown(page), true, 'the guide is not shown once its link is followed');
  const headings = await page.$$eval('#teaching h3', found => found.map(heading => heading.textContent ?? ''));
  assert.deepEqual(
    headings.map(heading => heading.replace(/ \(.*/, '')),
    [
      '1. Predict the table',
      '2. Let the class type, and watch numbers drift',
      '3. Race the rules when a few numbers are popular',
      '4. The pattern that beats the cautious rule',
      '5. The best possible itself',
      '6. Make it pay',
      'Printing',
    ],
  );
  assert.deepEqual(errors, []);
  await page.close();
});

test('the guide fits a phone: nothing in it widens the page', TestTimeout, async () => {
  const { page, errors } = await open(under.browser, `${under.url}#teaching`, Viewports.phone);
  await waitForRead(page, 1);
  assert.equal(await guideShown(page), true);
  // Against the screen's width, where a phone's browser widens the page to hold what
  // overflows; against the window's, where a browser's window cannot be as narrow as a phone
  // (WebKit's is 447 px at least).
  const { width, screenWidth } = await page.evaluate(() => ({
    width: (document.scrollingElement ?? document.documentElement).scrollWidth,
    screenWidth: Math.min(screen.width, innerWidth),
  }));
  assert.ok(width <= screenWidth, `the page is ${width} px wide on a screen ${screenWidth} px wide`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('each link of the guide opens its step', TestTimeout, async () => {
  const guide = await open(under.browser, `${under.url}#teaching`);
  await waitForRead(guide.page, 1);
  const links = await guide.page.$$eval('#teaching a', found => found.map(link => link.getAttribute('href') ?? ''));
  assert.ok(
    links.some(href => href.startsWith('?')) && links.some(href => href.startsWith('#')),
    `the guide links to no run and no part of the page: ${links}`,
  );
  assert.deepEqual(guide.errors, []);
  await guide.page.close();
  for (const [step, href] of links.entries()) {
    const { page, errors } = await open(under.browser, `${under.url}#teaching`);
    await waitForRead(page, 1);
    const link = `#teaching a[href="${href}"]`;
    if (href.startsWith('?')) {
      // A run: finished, with the link's settings in its form and its figures shown.
      await page.click(link);
      await arrived(page, href);
      assert.equal(await finished(page), 'done', `${href}: the run did not finish`);
      for (const [name, value] of new URLSearchParams(href.slice(1, href.indexOf('#')))) {
        assert.equal(
          await page.$eval(
            `#explorer [name="${name}"]`,
            field => /** @type {HTMLInputElement | HTMLSelectElement} */ (field).value,
          ),
          value,
          `${href}: ${name}`,
        );
      }
      assert.match(await page.$eval('#explore-table', table => table.textContent ?? ''), /transposition/, href);
    } else if (href.startsWith('#exercise=')) {
      // An exercise: the page asks about its first search before the program's reply shows.
      await page.click(link);
      await page.waitForFunction(() => document.getElementById('predict')?.hidden === false);
      assert.match(
        await page.$eval('#predict-question', question => question.textContent ?? ''),
        /^You searched for \d+\./,
      );
      assert.equal(await guideShown(page), false, `${href}: the guide still covers the page`);
    } else if (href.startsWith('#searches=')) {
      // Searches: the program started again from its first table, whatever was typed
      // before, and the link's searches typed into it. The guide opened keeps the focus, so
      // the program is clicked first.
      await page.click('#terminal');
      await page.keyboard.type('7\n');
      await waitForRead(page, 2);
      // The fragment changes first, within the page; the page then loads afresh, and says
      // it typed the link's searches.
      await page.click(link);
      await page.waitForFunction(() => document.getElementById('link-status')?.dataset.state === 'typed');
      const { searches, paid } = linkedTo(href);
      await waitForRead(page, searches.length + 1);
      const cells = await page.$$eval('#cells .cell', found =>
        found.map(cell => cell.querySelector('.value')?.textContent),
      );
      assert.deepEqual(cells, transposed(searches), `${href}: not the table its searches alone leave`);
      assert.equal(await paidShown(page), paid, `${href}: not the rule it chooses to make pay`);
      assert.equal(await guideShown(page), false, `${href}: the guide still covers the page`);
    } else if (href.startsWith('#pay=')) {
      // A rule to make pay: chosen, over the program as it stands, as the page hears of the
      // fragment's change, which comes after the address has it.
      await page.click(link);
      const { paid } = linkedTo(href);
      await page
        .waitForFunction(
          wanted => /** @type {HTMLSelectElement} */ (document.getElementById('pay-rule')).value === wanted,
          { timeout: 5_000 },
          paid,
        )
        .catch(() => {});
      assert.equal(await paidShown(page), paid, `${href}: not the rule it chooses to make pay`);
      assert.equal(await guideShown(page), false, `${href}: the guide still covers the page`);
    } else {
      await page.click(link);
      await page.waitForFunction(target => location.hash === target, {}, href);
      assert.equal(await page.$$eval(href, found => found.length), 1, `${href} names nothing on the page`);
      assert.equal(await guideShown(page), false, `${href}: the guide still covers the page`);
    }
    if (pictures) await page.screenshot({ path: path.join(pictures, `step-${step + 1}.png`) });
    assert.deepEqual(errors, [], href);
    await page.close();
  }
});

// Where each of the guide's links lands, as a teacher follows them on each screen: the guide
// opened at its top; a run's results in sight when it ends, its chart first; the program
// given the keyboard, so that a number typed goes to it; and Back, the step the link was
// followed from.
// Whether the element comes to stand in the upper half of the screen, within a few seconds:
// the page brings it there once what it waits for is laid out.
/** @type {(page: import('./page.mjs').Page, selector: string) => Promise<boolean>} */
const inSight = (page, selector) =>
  page
    .waitForFunction(
      wanted => {
        const element = document.querySelector(wanted);
        if (!element) return false;
        const { top, bottom } = element.getBoundingClientRect();
        return bottom > top && top >= -1 && top < innerHeight * 0.5;
      },
      { timeout: 5_000 },
      selector,
    )
    .then(
      () => true,
      () => false,
    );
// The browser's Back, as a student presses it; left to the page to do, where each driver
// hears differently of a page brought back from the browser's memory.
const back = (/** @type {import('./page.mjs').Page} */ page) =>
  page.evaluate(() => {
    setTimeout(() => history.back());
  });
// On a projector in large type, as the guide asks.
for (const [device, viewport, type] of /** @type {const} */ ([
  ['a phone', Viewports.phone, 'normal'],
  ['a laptop', Viewports.laptop, 'normal'],
  ['a projector', Viewports.projector, 'large'],
])) {
  test(
    `on ${device}, each link of the guide lands where the class should look, and Back comes to its step`,
    TestTimeout,
    async () => {
      const opened = await open(under.browser, `${under.url}#teaching`, viewport);
      await waitForRead(opened.page, 1);
      // Large type is remembered, as when a teacher presses it: the pages opened next, in the
      // same profile, have it, and the last of them puts it back.
      await opened.page.evaluate(wanted => localStorage.setItem('transposition-search.type', wanted), type);
      assert.equal(await inSight(opened.page, '#teaching-heading'), true, 'the guide does not open at its top');
      const links = await opened.page.$$eval('#teaching a', found =>
        found.map(link => link.getAttribute('href') ?? ''),
      );
      assert.deepEqual(opened.errors, []);
      await opened.page.close();
      for (const href of links) {
        // Opened afresh, so that the guide is loaded, not only scrolled to.
        const { page, errors } = await open(under.browser, `${under.url}#teaching`, viewport);
        await waitForRead(page, 1);
        const link = `#teaching a[href="${href}"]`;
        const step = await page.$eval(link, found => {
          let block = /** @type {Element} */ (found);
          while (block.parentElement?.id !== 'teaching') block = /** @type {Element} */ (block.parentElement);
          let before = block.previousElementSibling;
          while (before && before.tagName !== 'H3') before = before.previousElementSibling;
          return before?.id ?? '';
        });
        assert.ok(step, `${href}: its step's heading has no id`);
        await page.$eval(link, found => found.scrollIntoView({ block: 'center' }));
        if (href.startsWith('?')) {
          await page.click(link);
          await arrived(page, href);
          const state = await finished(page).catch(async () =>
            page.evaluate(
              () => `not finished: ${document.getElementById('explore-status')?.textContent} at ${location.href}`,
            ),
          );
          assert.equal(
            state,
            'done',
            `${href}: the run did not finish: ${await page.$eval('#explore-status', status => status.textContent)}`,
          );
          assert.equal(
            await inSight(page, '#explore-picture'),
            true,
            `${href}: the chart is out of sight, its top at ${await page.$eval('#explore-picture', picture => picture.getBoundingClientRect().top)} px in a window ${viewport.height} px high`,
          );
          await back(page);
        } else {
          await page.click(link);
          await page.waitForFunction(target => location.hash.startsWith(target), {}, href);
          if (href.startsWith('#exercise=')) {
            // An exercise: its first question in sight, with the keyboard in it.
            await page.waitForFunction(() => document.activeElement?.closest('#predict'));
            assert.equal(await inSight(page, '#predict'), true, `${href}: the question is out of sight`);
            await back(page);
            await page.waitForFunction(() => location.hash === '#teaching' && document.readyState === 'complete');
            await page.waitForFunction(() => new Promise(requestAnimationFrame).then(() => true));
            assert.equal(await inSight(page, `#${step}`), true, `${href}: Back does not come to ${step}`);
            assert.deepEqual(errors, [], href);
            await page.close();
            continue;
          }
          // The program's input takes the keyboard as the page follows the link.
          await page.waitForFunction(
            () =>
              document.activeElement?.id === 'line' ||
              document.activeElement?.classList.contains('xterm-helper-textarea'),
            { timeout: 5_000 },
          );
          if (href.startsWith('#searches=')) {
            await page.waitForFunction(() => document.getElementById('link-status')?.dataset.state === 'typed');
            await waitForRead(page, linkedTo(href).searches.length + 1);
          }
          // With the table in sight, which the step has the class watch.
          assert.equal(
            await inSight(page, '#table'),
            true,
            `${href}: the table is out of sight, its top at ${await page.$eval('#table', table => table.getBoundingClientRect().top)} px`,
          );
          const reads = await page.$eval('body', body => Number(body.dataset.reads));
          await page.keyboard.type('7\n');
          await waitForRead(page, reads + 1);
          await back(page);
        }
        await page.waitForFunction(() => location.hash === '#teaching' && document.readyState === 'complete');
        await page.waitForFunction(() => new Promise(requestAnimationFrame).then(() => true));
        assert.equal(await guideShown(page), true, `${href}: Back does not show the guide`);
        assert.equal(await inSight(page, `#${step}`), true, `${href}: Back does not come to ${step}`);
        assert.equal(await page.$eval('body', body => body.dataset.type), type, `${href}: not in ${type} type`);
        assert.deepEqual(errors, [], href);
        if (href === links.at(-1)) await page.evaluate(() => localStorage.removeItem('transposition-search.type'));
        await page.close();
      }
    },
  );
}

// The guide tells the class to read the replay's figures by the names the page gives them,
// and calls the measure nothing else: a rename on the page that left the guide behind, or
// the reverse, fails here. The searches are the guide's own, its step 5.
test('the guide names the replay’s figures as the page shows them', TestTimeout, async () => {
  const { page, errors } = await open(under.browser, `${under.url}#searches=10.3.10.3.10.3.10.3`);
  await page.waitForFunction(() => document.getElementById('link-status')?.dataset.state === 'typed');
  await waitForRead(page, 9);
  // Once the cost line has come in for them, as a teacher sees it, so that the page has
  // settled before the button is pressed.
  await page.waitForFunction(() => document.getElementById('cost')?.dataset.searches === '8', { timeout: 20_000 });
  await page.click('#explore-replay');
  await page
    .waitForFunction(() => document.getElementById('explore-trace')?.textContent !== '', { timeout: 25_000 })
    .catch(async error => {
      const panel = await page.evaluate(
        () =>
          `${document.getElementById('explorer')?.dataset.state}: ${document.getElementById('explore-status')?.textContent}, the focus on ${document.activeElement?.id || document.activeElement?.tagName}`,
      );
      throw new Error(`the replay showed no trace (${panel}): ${error.message}`);
    });
  /** @type {(selector: string) => Promise<string[]>} */
  const texts = selector => page.$$eval(selector, found => found.map(element => element.textContent ?? ''));
  const shown = {
    'a row of the figures': await texts('#explore-table tbody th'),
    'a column of the searches one by one': await texts('#explore-trace thead tr:nth-child(2) th'),
  };
  const guide = await page.$eval('#teaching', element => element.textContent ?? '');
  for (const [name, where] of /** @type {const} */ ([
    ['Total cost', 'a row of the figures'],
    ['cost so far', 'a column of the searches one by one'],
  ])) {
    assert.ok(shown[where].includes(name), `the page has no ${where} named "${name}": ${shown[where]}`);
    assert.ok(guide.includes(name), `the guide never names "${name}"`);
  }
  // Step 6's game is named for what the class does, as its menu on the page is; what it
  // measures is still the cost.
  const measured = guide.replace(/\bMake (?:it|a rule) pay\b/g, '');
  assert.equal(measured.match(new RegExp(OtherNamesOfCost, 'gi')), null, 'the guide calls cost something else');
  assert.deepEqual(errors, []);
  await page.close();
});
