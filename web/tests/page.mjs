// What the browser tests stand on: the site served on 127.0.0.1, a browser launched from
// Debian's packages (nothing is downloaded), and the page read as a user sees it.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import * as webkit from './webdriver.mjs';
import { scratchFolder } from './scratch.mjs';

/** @typedef {import('puppeteer-core').Browser} Browser */
/** @typedef {import('puppeteer-core').Page} Page */
/** @typedef {import('puppeteer-core').Viewport} Viewport */

// The windows the tests open the page in, as wide and as tall as the devices they stand
// for, in CSS pixels: a phone held upright and sideways (touch, a page that can be zoomed),
// a laptop and a projector.
export const Viewports = Object.freeze({
  phone: { width: 360, height: 740, hasTouch: true, isMobile: true, deviceScaleFactor: 2 },
  sideways: { width: 740, height: 360, hasTouch: true, isMobile: true, deviceScaleFactor: 2 },
  laptop: { width: 1280, height: 900 },
  projector: { width: 1920, height: 1080 },
});

/** @type {Record<string, string>} */
const ContentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// A plain static server, with no headers beyond the content type: the site must need none.
/**
 * @param {string} folder
 * @returns {Promise<{ server: http.Server, url: string }>}
 */
export async function serve(folder) {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url ?? '/', 'http://localhost').pathname);
    const file = path.join(folder, path.normalize(wanted === '/' ? '/index.html' : wanted));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': ContentTypes[path.extname(file)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(null)));
  const { port } = /** @type {import('node:net').AddressInfo} */ (server.address());
  return { server, url: `http://127.0.0.1:${port}/` };
}

// The folder a variable of the test's environment names; a test run without it is a fault
// of the test command, said as such.
/** @param {string} name */
export function fromEnvironment(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: the test command sets it`);
  return value;
}

// The page the tests open: the one-file page from disk where TS_PAGE names it, else the
// site in TS_SITE, served. `url` opens it; `close()` ends the server, if any.
/** @returns {Promise<{ url: string, close(): void }>} */
export async function pageUnderTest() {
  if (process.env.TS_PAGE) return { url: pathToFileURL(path.resolve(process.env.TS_PAGE)).href, close() {} };
  const { server, url } = await serve(path.resolve(fromEnvironment('TS_SITE')));
  return { url, close: () => server.close() };
}

// Chromium and Firefox through puppeteer; WebKit (WebKitGTK's MiniBrowser) through our own
// WebDriver client, whose pages answer the same calls, and which is taken for puppeteer's
// Browser for that reason. WebKit always shows its windows on the display; the others do
// with `onDisplay`, for a test of the browser's own menus, which a headless browser does not
// have.
/**
 * @param {string} engine 'chromium', 'firefox' or 'webkit'
 * @param {{ onDisplay?: boolean }} [options]
 * @returns {Promise<Browser>}
 */
export async function launch(engine, { onDisplay = false } = {}) {
  if (engine === 'webkit')
    return /** @type {Browser} */ (/** @type {unknown} */ (await webkit.launch({ errorsIn: 'pageErrors' })));
  const profile = scratchFolder(`ts-${engine}-`);
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: '/usr/bin/firefox-esr',
      headless: !onDisplay,
      userDataDir: profile,
    });
  }
  // Flags that keep Chromium from reaching for the network on its own.
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: !onDisplay,
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// What a file of browser tests stands on: a browser of `engine` and the page under test,
// the one launched and the other served before the file's first test, and both closed after
// its last. Read `browser` and `url` inside the tests.
/**
 * @param {string} engine
 * @param {{ onDisplay?: boolean }} [options]
 */
export function forTheseTests(engine, options = {}) {
  /** @type {Browser | undefined} */
  let browser;
  /** @type {{ url: string, close(): void } | undefined} */
  let site;
  // Each bounded: a browser slow to start fails here, and one whose page crashed, which may
  // never answer its close, is left to the run's end rather than held for the whole bound.
  before(
    async () => {
      site = await pageUnderTest();
      browser = await launch(engine, options);
    },
    { timeout: 60_000 },
  );
  after(
    async () => {
      site?.close();
      await browser?.close();
    },
    { timeout: 30_000 },
  );
  return {
    get browser() {
      if (!browser) throw new Error('the browser is launched before the tests');
      return browser;
    },
    get url() {
      if (!site) throw new Error('the page is served before the tests');
      return site.url;
    },
  };
}

// The numbers of the last table line in the program's text, as the table shows them.
export const lastTableLine = (/** @type {string} */ text) =>
  (text.match(/(?:-\d+-)+(?=\n|$)/g)?.at(-1) ?? '').slice(1, -1).split('--');

// Opens the site in a fresh page, in a window of the given size, collecting every error the
// page reports: from the console where the driver gives one; in WebKit, from the page's own
// list (site/page-errors.js), which its pages hand on as the same 'pageerror'. The console's
// warnings are collected apart, where the driver gives them: the browser's own, of a value a
// field could not take.
/**
 * @param {Browser} browser
 * @param {string} url
 * @param {Viewport} [viewport]
 */
export async function open(browser, url, viewport = Viewports.laptop) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  /** @type {string[]} */
  const errors = [];
  /** @type {string[]} */
  const warnings = [];
  page.on('console', message => {
    if (message.type() === 'error') errors.push(message.text());
    if (['warn', 'warning'].includes(message.type())) warnings.push(message.text());
  });
  page.on('pageerror', error => errors.push(error instanceof Error ? error.message : String(error)));
  await page.goto(url);
  return { page, errors, warnings };
}

// The terminal's text as drawn: its rows, with the blank ones at the bottom left out and
// no row's trailing blanks.
/** @param {Page} page */
export async function screen(page) {
  const rows = await page.$$eval('.xterm-rows > div', divs => divs.map(div => div.textContent));
  const lines = rows.map(row => row.replace(/\u00a0/g, ' ').trimEnd());
  while (lines.length && !lines.at(-1)) lines.pop();
  return lines.join('\n');
}

// Resolves once the program waits for its read number `count`, with all it wrote drawn.
// Text as the terminal shows it: each line cut into rows of the terminal's width, blanks
// at the ends of rows and blank rows at the bottom left out.
/**
 * @param {Page} page
 * @param {string} text
 */
export async function asShown(page, text) {
  const columns = await page.$eval('#terminal', element =>
    Number(/** @type {HTMLElement} */ (element).dataset.columns),
  );
  const rows = text.split('\n').flatMap(line => line.match(new RegExp(`.{1,${columns}}`, 'g')) ?? ['']);
  return rows
    .map(row => row.trimEnd())
    .join('\n')
    .replace(/\n+$/, '');
}

/**
 * @param {Page} page
 * @param {number} count
 */
export async function waitForRead(page, count) {
  await page.waitForFunction(n => Number(document.body.dataset.reads ?? 0) >= n, {}, count);
}

/** @param {Page} page */
export async function waitForEnd(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  return page.$eval('body', body => Number(body.dataset.exitStatus));
}

/** @param {Page} page */
export async function tableCells(page) {
  return page.$$eval('#cells .cell', cells =>
    cells.map(cell => ({
      value: cell.querySelector('.value')?.textContent,
      found: cell.classList.contains('found'),
    })),
  );
}

// Pastes text into the terminal as the clipboard would. The data goes in after the event
// is made: Firefox empties a DataTransfer handed to the event's constructor.
/**
 * @param {Page} page
 * @param {string} text
 */
export async function paste(page, text) {
  await page.$eval(
    '.xterm-helper-textarea',
    (area, pasted) => {
      const event = new ClipboardEvent('paste', {
        clipboardData: new DataTransfer(),
        bubbles: true,
        cancelable: true,
      });
      event.clipboardData?.setData('text/plain', pasted);
      area.dispatchEvent(event);
    },
    text,
  );
}

// The plain text view's transcript, as shown: what is there only for a screen reader left out.
/** @param {Page} page */
export async function transcript(page) {
  return page.$eval('#transcript', element => {
    const shown = /** @type {Element} */ (element.cloneNode(true));
    shown.querySelectorAll('.visually-hidden').forEach(hidden => hidden.remove());
    return shown.textContent;
  });
}

// Shows the dialogue in `view` ('terminal' or 'text') by the page's own switch, as a
// student would; the page remembers the choice for the pages opened after it.
/**
 * @param {Page} page
 * @param {'terminal' | 'text'} view
 */
export async function useView(page, view) {
  if ((await page.$eval('body', body => body.dataset.view)) !== view) await page.click('#switch-view');
  await page.waitForFunction(wanted => document.body.dataset.view === wanted, {}, view);
}

// A line typed as a student types it, in the view shown: into the field, then its Enter
// button; or at the terminal, then the Enter key.
/**
 * @param {Page} page
 * @param {'terminal' | 'text'} view
 * @param {string} line
 */
export async function enter(page, view, line) {
  if (view === 'text') {
    await page.type('#line', line, { delay: 5 });
    await page.click('#line-form [type=submit]');
  } else {
    await page.keyboard.type(line, { delay: 5 });
    await page.keyboard.press('Enter');
  }
}

// The transcript's lines as rendered: the characters that share a line box, each line with
// the offset in the transcript's text at which it starts. Where the text wraps is read off
// the layout itself, not worked out.
/** @param {Page} page */
export async function renderedLines(page) {
  return page.$eval('#transcript', element => {
    /** @type {{ text: string, start: number }[]} */
    const lines = [];
    /** @type {number | null} */
    let top = null;
    let offset = 0;
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT, node =>
      node.parentElement?.closest('.visually-hidden') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT,
    );
    for (
      let node = /** @type {Text | null} */ (walker.nextNode());
      node;
      node = /** @type {Text | null} */ (walker.nextNode())
    ) {
      for (let index = 0; index < node.length; index++) {
        const character = node.data[index];
        if (character === '\n') {
          top = null;
          continue;
        }
        const range = document.createRange();
        range.setStart(node, index);
        range.setEnd(node, index + 1);
        const box = [...range.getClientRects()].at(-1);
        if (!box) continue;
        if (top === null || Math.abs(box.top - top) > box.height / 2) lines.push({ text: '', start: offset + index });
        top = box.top;
        lines[lines.length - 1].text += character;
      }
      offset += node.length;
    }
    return lines;
  });
}

// What breaks the table's cells apart on the screen: a cell whose number or position runs
// out of its box (the text's own rendered extent, from a Range, against the cell's), and
// two cells that overlap. Empty when every cell stands clear.
/** @param {Page} page */
export async function cellFaults(page) {
  return page.$$eval('#cells .cell', cells => {
    /** @type {string[]} */
    const faults = [];
    const boxes = cells.map(cell => cell.getBoundingClientRect());
    const px = (/** @type {number} */ value) => value.toFixed(1);
    /** @type {(inner: DOMRect, outer: DOMRect) => boolean} */
    const within = (inner, outer) =>
      inner.left >= outer.left - 0.5 &&
      inner.right <= outer.right + 0.5 &&
      inner.top >= outer.top - 0.5 &&
      inner.bottom <= outer.bottom + 0.5;
    /** @type {(one: DOMRect, two: DOMRect) => boolean} */
    const overlap = (one, two) =>
      one.left < two.right && two.left < one.right && one.top < two.bottom && two.top < one.bottom;
    for (const [index, cell] of cells.entries()) {
      const box = boxes[index];
      for (const part of cell.querySelectorAll('.value, .position')) {
        const range = document.createRange();
        range.selectNodeContents(part);
        const text = range.getBoundingClientRect();
        if (!within(text, box)) {
          faults.push(
            `${part.className} ${part.textContent} runs from ${px(text.left)} to ${px(text.right)} px ` +
              `in a cell from ${px(box.left)} to ${px(box.right)} px`,
          );
        }
      }
      for (const [other, second] of boxes.entries()) {
        if (other > index && overlap(box, second)) {
          const value = (/** @type {Element} */ one) => /** @type {HTMLElement} */ (one).dataset.value;
          faults.push(`the cells of ${value(cell)} and ${value(cells[other])} overlap`);
        }
      }
    }
    return faults;
  });
}

// How far the line being typed on and the newest line of output are out of sight, in px
// above and below the visible part of the window (0 and 0 when in sight). At the terminal
// both are the cursor's row, the last row written; in the plain text view, the field and
// the transcript's last line, which must also be in sight inside the transcript's own box.
/** @param {Page} page */
export async function outOfSight(page) {
  return page.evaluate(() => {
    const top = window.visualViewport?.offsetTop ?? 0;
    const bottom = top + (window.visualViewport?.height ?? innerHeight);
    /** @type {(box: { top: number, bottom: number }, upper?: number, lower?: number) => { above: number, below: number }} */
    const against = (box, upper = top, lower = bottom) => ({
      above: Math.max(0, Math.round(upper - box.top)),
      below: Math.max(0, Math.round(box.bottom - lower)),
    });
    if (document.body.dataset.view === 'terminal') {
      const row = [...document.querySelectorAll('.xterm-rows > div')].filter(one => one.textContent?.trim()).at(-1);
      if (!row) throw new Error('the terminal shows nothing');
      const shown = against(row.getBoundingClientRect());
      // Two objects: Firefox's driver gives back an object returned twice as undefined.
      return { input: shown, newest: { ...shown } };
    }
    const transcript = /** @type {HTMLElement} */ (document.getElementById('transcript'));
    // Its last character shown, what is there only for a screen reader left out.
    const shown = (/** @type {Text} */ node) => !node.parentElement?.closest('.visually-hidden') && node.data.trim();
    const walker = document.createTreeWalker(transcript, NodeFilter.SHOW_TEXT, node =>
      shown(/** @type {Text} */ (node)) ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT,
    );
    /** @type {Text | null} */
    let node = null;
    for (let next = walker.nextNode(); next; next = walker.nextNode()) node = /** @type {Text} */ (next);
    if (!node) throw new Error('the transcript shows nothing');
    const end = node.data.trimEnd().length;
    const range = document.createRange();
    range.setStart(node, end - 1);
    range.setEnd(node, end);
    const last = range.getBoundingClientRect();
    const inBox = transcript.getBoundingClientRect();
    const clipped = against(last, Math.max(top, inBox.top), Math.min(bottom, inBox.bottom));
    const line = /** @type {HTMLElement} */ (document.getElementById('line'));
    return { input: against(line.getBoundingClientRect()), newest: clipped };
  });
}

// Every question of an exercise answered from within the page as soon as it is asked, as a
// quick student might, so that a test waits on the page alone: "not in the table", or the
// back of the table, position 10 and its swap with the number before it.
/** @param {Page} page @param {'absent' | '10'} [place] */
export async function answerEachAsAsked(page, place = 'absent') {
  await page.evaluate(chosen => {
    const form = /** @type {HTMLFormElement} */ (document.getElementById('predict'));
    const answer = () => {
      if (form.hidden) return;
      /** @type {HTMLInputElement} */ (form.querySelector(`input[name=place][value="${chosen}"]`)).click();
      /** @type {HTMLInputElement | null} */ (form.querySelector('input[name=exchange][value="10"]:enabled'))?.click();
      form.requestSubmit();
    };
    new MutationObserver(() => setTimeout(answer)).observe(form, { attributes: true, attributeFilter: ['hidden'] });
    answer();
  }, place);
}
