// What the page tests share: the site served (cross-origin isolated, as
// `make serve` serves it, or not), headless Chromium, and runs of a
// script in the page with what the page then shows.
'use strict';
const { before, after } = require('node:test');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { serveFolder } = require('./static_server.js');

const root = path.resolve(__dirname, '../..');
const build = path.resolve(root, process.env.KAVRIN_BUILD || 'build');
const site = path.join(build, 'web');
const RUN_LIMIT_MS = 60000;

// {browser, server, plainServer, newPage(options), close()}
async function startBrowser() {
  const server = await serveFolder(site);
  const plainServer = await serveFolder(site, { isolated: false });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kvn-chromium-'));
  const args = ['--disable-gpu', '--disable-dev-shm-usage', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    viewport: { width: 1280, height: 720 }, acceptDownloads: true,
  });
  return {
    context, server, plainServer,
    // A page of the site (at `address`, default the page itself) once ready.
    async newPage({ address, plain = false } = {}) {
      const page = await context.newPage();
      page.setDefaultTimeout(RUN_LIMIT_MS);
      await page.goto(address || `${(plain ? plainServer : server).url}/index.html`);
      await page.waitForFunction(() => window.playground && window.playground.state.ready);
      // the first visit's first steps stay out of the way of the clicks
      await page.evaluate(() => { document.getElementById('first-steps').hidden = true; });
      return page;
    },
    async close() {
      await context.close();
      server.close();
      plainServer.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens Chromium with a page of the site before the tests of the file that
// calls it, and closes it after them: opened(browser, page) receives both.
function useBrowser(opened) {
  let browser;
  before(async () => {
    browser = await startBrowser();
    opened(browser, await browser.newPage());
  });
  after(async () => {
    if (browser) await browser.close();
  });
}

// Runs `script` (as NAME.kvn) in `page` with the pre-filled `stdin`; each
// time the run waits for input, the next of `typed` is typed (then Enter
// for the final key wait, Enter pressed on the canvas). What the page then
// shows.
async function runInPage(page, script, { stdin = '', name = 'script', typed = [] } = {}) {
  return page.evaluate(async ({ script, stdin, name, typed }) => {
    const playground = window.playground;
    playground.editor.setText(script);
    document.getElementById('stdin').value = stdin;
    document.getElementById('script-name').value = name;
    const done = playground.runScript();
    const lines = typed.slice();
    const answering = setInterval(() => {
      if (playground.state.running && playground.state.waiting) {
        playground.state.waiting = false;
        if (lines.length) playground.typeLine(lines.shift());
        else playground.typeKey('\n');
      }
    }, 20);
    const exitCode = await done;
    clearInterval(answering);
    return {
      exitCode,
      console: playground.console.text(),
      messages: document.getElementById('messages').textContent,
      status: document.getElementById('status').textContent,
      crashed: playground.state.crashed,
      marked: playground.editor.markedLines(),
    };
  }, { script, stdin, name, typed });
}

module.exports = { root, build, startBrowser, useBrowser, runInPage };
