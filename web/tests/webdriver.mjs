// A small W3C WebDriver client that drives WebKitGTK's MiniBrowser through WebKitWebDriver,
// offering the part of puppeteer's Browser and Page that the browser tests use, so that the
// same tests run in WebKit. Only Node's own fetch and child_process: nothing to install.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';

// WebDriver's code points for the keys the tests press by name.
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
const keyValue = key => Keys[key] ?? (key === '\n' || key === '\r' ? Keys.Enter : key);

// The driver takes its port on the command line and cannot be asked for a free one, so the
// system picks one here first.
async function freePort() {
  const server = net.createServer();
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise(resolve => server.close(resolve));
  return port;
}

class WebDriverError extends Error {}

// The key under which WebDriver names an element.
const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';

// One session's commands, as JSON over HTTP.
class Session {
  constructor(base) {
    this.base = base;
    this.id = null;
  }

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
function calling(source, args) {
  return {
    script: `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${source}).apply(null, [...arguments].slice(0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error?.stack ?? error) }));`,
    args,
  };
}

class Keyboard {
  constructor(page) {
    this.page = page;
  }

  // Keys are one action sequence each; WebDriver keeps a key held down across sequences
  // until it is let go, as down() and up() need.
  async #perform(actions) {
    await this.page.perform([{ type: 'key', id: 'keyboard', actions }]);
  }

  down(key) {
    return this.#perform([{ type: 'keyDown', value: keyValue(key) }]);
  }

  up(key) {
    return this.#perform([{ type: 'keyUp', value: keyValue(key) }]);
  }

  press(key) {
    return this.#perform([
      { type: 'keyDown', value: keyValue(key) },
      { type: 'keyUp', value: keyValue(key) },
    ]);
  }

  // All the text in one sequence, paused between keys as a typist would.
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
  #listeners = { pageerror: [] };
  #errorsSeen = 0;

  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.keyboard = new Keyboard(this);
  }

  // Commands go to the window that is current, so each page makes its own current first.
  async command(method, route, body) {
    await this.browser.switchTo(this.handle);
    const value = await this.browser.session.command(method, route, body);
    await this.#readErrors();
    return value;
  }

  // WebDriver has no console log: the page keeps its errors in an array of its own (see
  // site/page-errors.js), read after every command and given out as puppeteer's 'pageerror'.
  async #readErrors() {
    await this.browser.switchTo(this.handle);
    const name = this.browser.errorsIn;
    if (!name || !this.#listeners.pageerror.length) return;
    const errors = await this.browser.session.command('POST', '/execute/sync', {
      script: `return (window[arguments[0]] ?? []).slice(arguments[1]);`,
      args: [name, this.#errorsSeen],
    });
    this.#errorsSeen += errors.length;
    for (const message of errors) for (const listener of this.#listeners.pageerror) listener(new Error(message));
  }

  on(event, listener) {
    this.#listeners[event]?.push(listener);
    return this;
  }

  async goto(url) {
    this.#errorsSeen = 0;
    await this.command('POST', '/url', { url });
  }

  // The window is sized so that its viewport, not the window with its toolbar, has the size.
  // The viewport is the window's own, never emulated, so there is nothing to undo for null.
  async setViewport(size) {
    if (!size) return;
    const { width, height } = size;
    await this.command('POST', '/window/rect', { width, height });
    const inner = await this.evaluate(() => [innerWidth, innerHeight]);
    await this.command('POST', '/window/rect', { width: 2 * width - inner[0], height: 2 * height - inner[1] });
  }

  async evaluate(fn, ...args) {
    const result = await this.command('POST', '/execute/async', calling(String(fn), args));
    if (result.error) throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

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

  $$eval(selector, fn, ...args) {
    return this.evaluate(
      `(wanted, ...rest) => (${fn})([...document.querySelectorAll(wanted)], ...rest)`,
      selector,
      ...args,
    );
  }

  // Polled in the page at every frame, as puppeteer polls by default; the session's script
  // timeout bounds the wait, in place of puppeteer's options.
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

  async #element(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return found[ElementKey];
  }

  // WebDriver's element click scrolls the element into view and clicks its centre, as
  // puppeteer's click does; it has only the main button, so another is pressed as actions
  // at the same place.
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

  focus(selector) {
    return this.$eval(selector, element => element.focus());
  }

  async type(selector, text, options) {
    await this.focus(selector);
    await this.keyboard.type(text, options);
  }

  perform(actions) {
    return this.command('POST', '/actions', { actions });
  }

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
  constructor(driver, session, errorsIn) {
    this.driver = driver;
    this.session = session;
    this.errorsIn = errorsIn;
    this.current = null;
    this.first = null; // the session's first window, current at the start
  }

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
    driver.on('error', error =>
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
        alwaysMatch: { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { args: ['--automation'] } },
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
