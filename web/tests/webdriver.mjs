// A small W3C WebDriver client that drives WebKitGTK's MiniBrowser through WebKitWebDriver,
// offering the part of puppeteer's Browser and Page that the browser tests use, so that the
// same tests run in WebKit. Only Node's own fetch and child_process: nothing to install.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';

// WebDriver's code points for the keys the tests press by name.
/** @type {Record<string, string>} */
const Keys = {
  Backspace: '\uE003',
  Tab: '\uE004',
  Enter: '\uE007',
  Shift: '\uE008',
  Control: '\uE009',
  Alt: '\uE00A',
  Escape: '\uE00C',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Insert: '\uE016',
  F2: '\uE032',
  Delete: '\uE017',
  Meta: '\uE03D',
};
const keyValue = (/** @type {string} */ key) => Keys[key] ?? (key === '\n' || key === '\r' ? Keys.Enter : key);

// The driver takes its port on the command line and cannot be asked for a free one, so the
// system picks one here first.
async function freePort() {
  const server = net.createServer();
  await new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(null)));
  const { port } = /** @type {net.AddressInfo} */ (server.address());
  await new Promise(resolve => server.close(resolve));
  return port;
}

class WebDriverError extends Error {}

// What the driver says of a script whose document went away before it answered.
const CutShort = /Callback was not called before the unload event/;

// The key under which WebDriver names an element.
const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';

// One session's commands, as JSON over HTTP.
class Session {
  /** @param {string} base */
  constructor(base) {
    this.base = base;
    /** @type {string | null} */
    this.id = null;
  }

  // What the driver answers is JSON of the command's own shape.
  /**
   * @param {string} method
   * @param {string} route
   * @param {unknown} [body]
   * @returns {Promise<any>}
   */
  async command(method, route, body) {
    const url = this.id ? `${this.base}/session/${this.id}${route}` : `${this.base}${route}`;
    const response = await fetch(url, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) throw new WebDriverError(`WebDriver ${method} ${route}: ${value.error}: ${value.message}`);
    return value;
  }
}

// The source of a function, as the page's own code to call with the given arguments. The
// function goes into the script's text: the page's Content-Security-Policy forbids eval. The
// script is asynchronous so that a function returning a promise is waited for, as puppeteer
// does, and an exception thrown in the page comes back as one here rather than as
// WebDriver's error.
/**
 * @param {string} source
 * @param {unknown[]} args
 */
function calling(source, args) {
  return {
    script: `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${source}).apply(null, [...arguments].slice(0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error?.stack ?? error) }));`,
    args,
  };
}

/** @typedef {Record<string, unknown>} Action one of WebDriver's actions */

class Keyboard {
  /** @param {Page} page */
  constructor(page) {
    this.page = page;
  }

  // Keys are one action sequence each; WebDriver keeps a key held down across sequences
  // until it is let go, as down() and up() need.
  /** @param {Action[]} actions */
  async #perform(actions) {
    await this.page.perform([{ type: 'key', id: 'keyboard', actions }]);
  }

  /** @param {string} key */
  down(key) {
    return this.#perform([{ type: 'keyDown', value: keyValue(key) }]);
  }

  /** @param {string} key */
  up(key) {
    return this.#perform([{ type: 'keyUp', value: keyValue(key) }]);
  }

  /** @param {string} key */
  press(key) {
    return this.#perform([
      { type: 'keyDown', value: keyValue(key) },
      { type: 'keyUp', value: keyValue(key) },
    ]);
  }

  // All the text in one sequence, paused between keys as a typist would.
  /**
   * @param {string} text
   * @param {{ delay?: number }} [options]
   */
  type(text, { delay = 0 } = {}) {
    const actions = [...text].flatMap((key, index) => [
      ...(index && delay ? [{ type: 'pause', duration: delay }] : []),
      { type: 'keyDown', value: keyValue(key) },
      { type: 'keyUp', value: keyValue(key) },
    ]);
    return this.#perform(actions);
  }
}

class Page {
  /** @type {{ pageerror: ((error: Error) => void)[] }} */
  #listeners = { pageerror: [] };
  #errorsSeen = 0;

  /**
   * @param {Browser} browser
   * @param {string} handle
   * @param {string | null} [frame] the selector of the page's iframe this stands for, if any
   */
  constructor(browser, handle, frame = null) {
    this.browser = browser;
    this.handle = handle;
    this.frame = frame;
    this.keyboard = new Keyboard(this);
  }

  // Commands go to the window that is current, so each page makes its own current first.
  /**
   * @param {string} method
   * @param {string} route
   * @param {unknown} [body]
   */
  async command(method, route, body) {
    await this.browser.switchTo(this.handle);
    const { session } = this.browser;
    if (this.frame) return this.#inFrame(this.frame, () => session.command(method, route, body));
    const value = await session.command(method, route, body);
    await this.#readErrors();
    return value;
  }

  // A frame's command goes into the frame, found afresh from the page's top, and comes out
  // again, so that the page's own commands find the page as they left it.
  /**
   * @template T
   * @param {string} selector
   * @param {() => Promise<T>} send
   * @returns {Promise<T>}
   */
  async #inFrame(selector, send) {
    const { session } = this.browser;
    const found = await session.command('POST', '/element', { using: 'css selector', value: selector });
    await session.command('POST', '/frame', { id: found });
    try {
      return await send();
    } finally {
      await session.command('POST', '/frame', { id: null });
    }
  }

  // As puppeteer's: resolves once an element matches, as a handle whose frame, for an
  // iframe, is the document in it.
  /** @param {string} selector */
  async waitForSelector(selector) {
    await this.waitForFunction((/** @type {string} */ wanted) => document.querySelector(wanted) !== null, {}, selector);
    return { contentFrame: async () => new Page(this.browser, this.handle, selector) };
  }

  // A script that a navigation cut short, in the document that went, is sent again to the
  // one that came, as puppeteer does with a wait that outlives its document.
  /**
   * @template T
   * @param {() => Promise<T>} send
   * @returns {Promise<T>}
   */
  async #unloaded(send) {
    for (let tries = 1; ; tries += 1) {
      try {
        return await send();
      } catch (error) {
        if (!(error instanceof WebDriverError && CutShort.test(error.message)) || tries === 100) throw error;
      }
    }
  }

  // WebDriver has no console log: the page keeps its errors in an array of its own (see
  // site/page-errors.js), read after every command and given out as puppeteer's 'pageerror'.
  async #readErrors() {
    await this.browser.switchTo(this.handle);
    const name = this.browser.errorsIn;
    if (!name || !this.#listeners.pageerror.length) return;
    const errors = await this.#unloaded(() =>
      this.browser.session.command('POST', '/execute/sync', {
        script: `return (window[arguments[0]] ?? []).slice(arguments[1]);`,
        args: [name, this.#errorsSeen],
      }),
    );
    this.#errorsSeen += errors.length;
    for (const message of errors) for (const listener of this.#listeners.pageerror) listener(new Error(message));
  }

  /**
   * @param {string} event only 'pageerror' is given out
   * @param {(error: Error) => void} listener
   */
  on(event, listener) {
    if (event === 'pageerror') this.#listeners.pageerror.push(listener);
    return this;
  }

  /** @param {string} url */
  async goto(url) {
    this.#errorsSeen = 0;
    await this.command('POST', '/url', { url });
  }

  // The window is sized so that its viewport, not the window with its toolbar, has the size.
  // The viewport is the window's own, never emulated, so there is nothing to undo for null.
  /** @param {{ width: number, height: number } | null} size */
  async setViewport(size) {
    if (!size) return;
    const { width, height } = size;
    await this.command('POST', '/window/rect', { width, height });
    const inner = await this.evaluate(() => [innerWidth, innerHeight]);
    await this.command('POST', '/window/rect', { width: 2 * width - inner[0], height: 2 * height - inner[1] });
  }

  /**
   * @param {Function | string} fn
   * @param {...unknown} args
   * @returns {Promise<any>}
   */
  async evaluate(fn, ...args) {
    const result = await this.#unloaded(() => this.command('POST', '/execute/async', calling(String(fn), args)));
    if (result.error) throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

  /**
   * @param {string} selector
   * @param {Function} fn
   * @param {...unknown} args
   */
  $eval(selector, fn, ...args) {
    return this.evaluate(
      `(wanted, ...rest) => {
      const found = document.querySelector(wanted);
      if (!found) throw new Error('no element matches ' + wanted);
      return (${fn})(found, ...rest);
    }`,
      selector,
      ...args,
    );
  }

  /**
   * @param {string} selector
   * @param {Function} fn
   * @param {...unknown} args
   */
  $$eval(selector, fn, ...args) {
    return this.evaluate(
      `(wanted, ...rest) => (${fn})([...document.querySelectorAll(wanted)], ...rest)`,
      selector,
      ...args,
    );
  }

  // Polled in the page at every frame, as puppeteer polls by default; the session's script
  // timeout bounds the wait, in place of puppeteer's options.
  /**
   * @param {Function} fn
   * @param {unknown} options
   * @param {...unknown} args
   */
  waitForFunction(fn, options, ...args) {
    return this.evaluate(
      `(...args) => new Promise((resolve, reject) => {
      const poll = () => {
        try {
          const value = (${fn})(...args);
          if (value) resolve(value);
          else requestAnimationFrame(poll);
        } catch (error) {
          reject(error);
        }
      };
      poll();
    })`,
      ...args,
    );
  }

  /** @param {string} selector */
  async #element(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return found[ElementKey];
  }

  // WebDriver's element click scrolls the element into view and clicks its centre, as
  // puppeteer's click does; it has only the main button, so another is pressed as actions
  // at the same place.
  /**
   * @param {string} selector
   * @param {{ button?: 'left' | 'middle' | 'right' }} [options]
   */
  async click(selector, { button = 'left' } = {}) {
    const element = await this.#element(selector);
    if (button === 'left') {
      await this.command('POST', `/element/${element}/click`, {});
      return;
    }
    const pressed = { middle: 1, right: 2 }[button];
    await this.perform([
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', origin: { [ElementKey]: element }, x: 0, y: 0 },
          { type: 'pointerDown', button: pressed },
          { type: 'pointerUp', button: pressed },
        ],
      },
    ]);
  }

  /** @param {string} selector */
  focus(selector) {
    return this.$eval(selector, (/** @type {HTMLElement} */ element) => element.focus());
  }

  /**
   * @param {string} selector
   * @param {string} text
   * @param {{ delay?: number }} [options]
   */
  async type(selector, text, options) {
    await this.focus(selector);
    await this.keyboard.type(text, options);
  }

  /** @param {Action[]} actions */
  perform(actions) {
    return this.command('POST', '/actions', { actions });
  }

  /** @param {{ path?: string }} [options] */
  async screenshot({ path } = {}) {
    const png = Buffer.from(await this.command('GET', '/screenshot'), 'base64');
    if (path) fs.writeFileSync(path, png);
    return png;
  }

  // The last errors are read before the window goes.
  async close() {
    await this.#readErrors();
    await this.browser.session.command('DELETE', '/window');
    this.browser.current = null;
  }
}

class Browser {
  /**
   * @param {import('node:child_process').ChildProcess} driver
   * @param {Session} session
   * @param {string} errorsIn
   */
  constructor(driver, session, errorsIn) {
    this.driver = driver;
    this.session = session;
    this.errorsIn = errorsIn;
    /** @type {string | null} */
    this.current = null;
    /** @type {string | null} */
    this.first = null; // the session's first window, current at the start
  }

  /** @param {string | null} handle */
  async switchTo(handle) {
    if (this.current === handle) return;
    await this.session.command('POST', '/window', { handle });
    this.current = handle;
  }

  // Each page is a window of its own; the session's first window stays open, since closing
  // the last one would end the session, and is current while a new one is made, as a
  // window can only be made from a current one.
  async newPage() {
    await this.switchTo(this.first);
    const { handle } = await this.session.command('POST', '/window/new', { type: 'window' });
    return new Page(this, handle);
  }

  async close() {
    try {
      await this.session.command('DELETE', '');
    } finally {
      this.driver.kill();
    }
  }
}

// Starts WebKitWebDriver, which starts the MiniBrowser on the display it is given (under
// xvfb-run where there is no screen), and opens a session. `errorsIn` names the page's array
// of errors.
export async function launch({ errorsIn = 'pageErrors', scriptTimeout = 30_000 } = {}) {
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
    throw new Error("WebKit's MiniBrowser needs a display: run under xvfb-run -a");
  }
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'] });
  const exited = new Promise((resolve, reject) => {
    driver.on('error', (/** @type {NodeJS.ErrnoException} */ error) =>
      reject(
        error.code === 'ENOENT'
          ? new Error("WebKitWebDriver is missing: it comes with Debian's webkit2gtk-driver")
          : error,
      ),
    );
    driver.on('exit', code => reject(new Error(`WebKitWebDriver exited (${code}) before it answered`)));
  });
  const session = new Session(`http://127.0.0.1:${port}`);
  // The driver cannot say when it listens, so it is asked until it answers; a refused
  // connection comes back at once, and a few milliseconds apart keep the loop from spinning.
  const ready = (async () => {
    for (const deadline = Date.now() + 20_000; ;) {
      try {
        return await session.command('GET', '/status');
      } catch (error) {
        if (Date.now() > deadline || error instanceof WebDriverError) throw error;
        await new Promise(resolve => setTimeout(resolve, 10));
      }
    }
  })();
  try {
    await Promise.race([ready, exited]);
    const created = await session.command('POST', '/session', {
      capabilities: {
        // A script sent as a page goes into the back-forward cache now and then never
        // answers, and the session waits for ever: pages are not kept there, so that such a
        // script is told of the unload (and sent again), and Back loads a page afresh, the
        // harder case for the page.
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { args: ['--automation', '--enable-page-cache=false'] },
        },
      },
    });
    session.id = created.sessionId;
    await session.command('POST', '/timeouts', { script: scriptTimeout });
  } catch (error) {
    driver.kill();
    throw error;
  }
  driver.removeAllListeners('exit');
  exited.catch(() => {}); // the driver's later exit is the browser's close
  const browser = new Browser(driver, session, errorsIn);
  browser.current = browser.first = await session.command('GET', '/window');
  return browser;
}
