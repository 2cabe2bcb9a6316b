// Drives the playground page (BUILD/web) in headless Chromium: the spin
// example's picture against the native PNG driver's, standard input and
// output, a .3dd compiled in the page and loaded, a script error and a
// run-time error shown, Stop on an endless loop, and deep recursion
// ending with run-time error 202.
//   usage: node --test page_test.js   (KAVRIN_BUILD: the build folder)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serveFolder } = require('./static_server.js');

const root = path.resolve(__dirname, '../..');
const build = path.resolve(root, process.env.KAVRIN_BUILD || 'build');
const site = path.join(build, 'web');
const RUN_LIMIT_MS = 60000;

let server;
let browser;
let page;

before(async () => {
  server = await serveFolder(site);
  const args = ['--disable-gpu', '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  page = await browser.newPage();
  page.setDefaultTimeout(RUN_LIMIT_MS);
  await page.goto(`${server.url}/index.html`);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// Runs `script` (as NAME.kvn) in the page with `stdin`; what the page shows.
async function runInPage(script, { stdin = '', name = 'script' } = {}) {
  return page.evaluate(async ({ script, stdin, name }) => {
    document.getElementById('editor').value = script;
    document.getElementById('stdin').value = stdin;
    document.getElementById('script-name').value = name;
    const code = await window.playground.runScript();
    return shown(code);
    function shown(exitCode) {
      return {
        exitCode,
        console: document.getElementById('console').textContent,
        messages: document.getElementById('messages').textContent,
        status: document.getElementById('status').textContent,
        crashed: window.playground.state.crashed,
      };
    }
  }, { script, stdin, name });
}

test('the spin example draws on the canvas exactly the native PNG picture', async () => {
  await page.evaluate(() => window.playground.loadExample('spin'));
  const frames = await page.evaluate(async () => {
    const code = await window.playground.runScript();
    if (code !== 0) throw new Error(`exit code ${code}`);
    return window.playground.state.frames;
  });
  assert.ok(frames > 100, `only ${frames} frames shown`);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kvn-web-'));
  try {
    execFileSync(path.join(build, 'qel'), [path.join(root, 'examples/cube'), '/OC+'], { cwd: work, stdio: 'ignore' });
    execFileSync(path.join(build, 'kavrin'), [path.join(root, 'examples/spin')], {
      cwd: work, stdio: ['ignore', 'ignore', 'inherit'], env: { ...process.env, KAVRIN_GRAPHICS: 'png:spin.png' } });
    const png = fs.readFileSync(path.join(work, 'spin.png')).toString('base64');
    const comparison = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const other = document.createElement('canvas');
      other.width = image.width;
      other.height = image.height;
      const otherContext = other.getContext('2d');
      otherContext.drawImage(image, 0, 0);
      const native = otherContext.getImageData(0, 0, 640, 480).data;
      const screen = document.getElementById('screen');
      const shown = screen.getContext('2d').getImageData(0, 0, 640, 480).data;
      let differing = 0;
      let lit = 0;
      for (let i = 0; i < shown.length; i += 4) {
        if (shown[i] !== native[i] || shown[i + 1] !== native[i + 1] || shown[i + 2] !== native[i + 2]) ++differing;
        if (shown[i] || shown[i + 1] || shown[i + 2]) ++lit;
      }
      return { width: image.width, height: image.height, differing, lit };
    }, png);
    console.log(`spin: ${frames} frames shown; canvas vs native PNG: ${comparison.differing} of 307200 pixels differ, ${comparison.lit} lit`);
    assert.deepStrictEqual([comparison.width, comparison.height], [640, 480]);
    assert.ok(comparison.lit > 1000, 'the picture is not empty');
    assert.strictEqual(comparison.differing, 0);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('a script reads the standard input field and writes to the console', async () => {
  const shown = await runInPage([
    'PROCEDURE MAIN',
    '  LOCAL s : STRING; n : INTEGER ENDVAR',
    '  READLN(s)',
    '  READLN(n)',
    '  WRITELN("[", s, "] ", n * 2 : 1)',
    'ENDPROC', ''].join('\n'), { stdin: 'Ann Lee\n21\n' });
  assert.strictEqual(shown.exitCode, 0);
  assert.strictEqual(shown.console, '[Ann Lee] 42\n');
});

test('a .3dd picked in the page is compiled by qel there, and the object loads', async () => {
  const source = path.join(root, 'examples/pyramid.3dd');
  await page.evaluate(() => window.playground.files.clear());
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#picker')]);
  await chooser.setFiles(source);
  await page.waitForFunction(() => window.playground.files.has('PYRAMID.3d2') && !window.playground.state.running);
  const report = await page.evaluate(() => document.getElementById('messages').textContent);
  assert.match(report, /\S/, 'qel wrote no report');
  assert.strictEqual(await page.evaluate(() => window.playground.state.exitCode), 0);
  const shown = await runInPage([
    'PROCEDURE MAIN',
    '  IF load3dObject("p", "PYRAMID.3d2", 14) THEN',
    '    WRITELN("loaded")',
    '  ELSE',
    '    WRITELN("not loaded")',
    '  ENDIF',
    'ENDPROC', ''].join('\n'));
  assert.strictEqual(shown.console, 'loaded\n');
  assert.strictEqual(shown.exitCode, 0);
});

test('qel\'s errors are shown in the page', async () => {
  await page.evaluate(() => window.playground.files.set('bad.3dd', new TextEncoder().encode('NOSUCHCOMMAND 1 2\n')));
  const code = await page.evaluate(() => window.playground.compileSource('bad.3dd'));
  assert.notStrictEqual(code, 0);
  const report = await page.evaluate(() => document.getElementById('messages').textContent);
  assert.match(report, /qel ended with exit code/);
});

test('a script error and a run-time error are shown with their location', async () => {
  const scriptError = await runInPage(['PROCEDURE MAIN', '  WRITELN(1 +)', 'ENDPROC', ''].join('\n'));
  assert.strictEqual(scriptError.exitCode, 100);
  assert.match(scriptError.console, /Interpreter Error on line 2/);
  assert.match(scriptError.messages, /exit code 100/);

  const runtimeError = await runInPage(['PROCEDURE MAIN', '  LOCAL z : REAL ENDVAR', '  WRITELN(1 / z)', 'ENDPROC', ''].join('\n'),
                                       { name: 's' });
  assert.strictEqual(runtimeError.exitCode, 200);
  assert.strictEqual(runtimeError.console, 'Runtime error 200\n');
  assert.match(runtimeError.messages, /^s\.kvn:3:16: run-time error 200: division by zero$/m);
});

test('Stop ends an endless loop at once and the page stays usable', async () => {
  await page.evaluate(() => {
    document.getElementById('editor').value = 'PROCEDURE MAIN\n  WHILE 1 = 1\n  ENDWHILE\nENDPROC\n';
    window.playground.runScript();
  });
  await page.waitForTimeout(1500);
  assert.strictEqual(await page.evaluate(() => window.playground.state.running), true);
  await page.click('#stop');
  const state = await page.evaluate(() => ({ ...window.playground.state, status: document.getElementById('status').textContent }));
  assert.strictEqual(state.running, false);
  assert.strictEqual(state.stopped, true);
  assert.strictEqual(state.status, 'stopped');
  const after = await runInPage('PROCEDURE MAIN\n  WRITELN("again")\nENDPROC\n');
  assert.strictEqual(after.console, 'again\n');
});

test('nesting deeper than the browser\'s stack ends with run-time error 202, not a dead worker', async () => {
  const shown = await runInPage([
    'FUNCTION Deep(n : LONGINT) : LONGINT',
    '  IF n % 10 = 0 THEN WRITELN(n : 1) ENDIF',
    '  IF n = 5000 THEN RETURN 0 ENDIF',
    '  RETURN 1 + Deep(n + 1)',
    'ENDFUNC',
    'PROCEDURE MAIN',
    '  WRITELN(Deep(1) : 1)',
    'ENDPROC', ''].join('\n'), { name: 's' });
  const levels = shown.console.trim().split('\n').filter((line) => /^\d+$/.test(line)).map(Number);
  const deepest = Math.max(...levels);
  console.log(`deep recursion in Chromium: exit code ${shown.exitCode}, about ${deepest} nested calls reached`);
  assert.strictEqual(shown.crashed, false);
  assert.strictEqual(shown.exitCode, 202);
  assert.match(shown.console, /Runtime error 202\n$/);
  assert.match(shown.messages, /^s\.kvn:\d+:\d+: run-time error 202: nesting too deep$/m);
  assert.ok(deepest >= 300, `only ${deepest} levels`);
});
