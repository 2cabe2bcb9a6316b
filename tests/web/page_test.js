// Drives the playground page (BUILD/web) in headless Chromium: the spin
// example's picture against the native PNG driver's, pre-filled standard
// input, a .3dd compiled in the page and loaded, script errors and
// run-time errors located in Messages and marked in the editor, Stop on
// an endless loop, and deep recursion ending with run-time error 202.
//   usage: node --test page_test.js   (KAVRIN_BUILD: the build folder)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { root, build, useBrowser, runInPage: runInDriverPage } = require('./page_driver.js');

let browser;
let page;
useBrowser((opened, first) => {
  browser = opened;
  page = first;
});

const runInPage = (script, options) => runInDriverPage(page, script, options);

test('the spin example draws on the canvas exactly the native PNG picture', async () => {
  await page.evaluate(() => window.playground.loadExample('spin'));
  const spin = await page.evaluate(() => window.playground.editor.text());
  const shownRun = await runInPage(spin, { name: 'spin' });
  assert.strictEqual(shownRun.exitCode, 0);
  const frames = await page.evaluate(() => window.playground.state.frames);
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

test('on a host that does not isolate the page, the pre-filled input is the script\'s input, read at Run', async () => {
  const plain = await browser.newPage({ plain: true });
  try {
    assert.strictEqual(await plain.evaluate(() => window.playground.interactive), false);
    assert.match(await plain.evaluate(() => document.getElementById('typed').placeholder), /pre-filled/);
    const shown = await runInDriverPage(plain, [
      'PROCEDURE MAIN',
      '  LOCAL s : STRING; n : INTEGER ENDVAR',
      '  READLN(s)',
      '  READLN(n)',
      '  WRITELN("[", s, "] ", n * 2 : 1)',
      'ENDPROC', ''].join('\n'), { stdin: 'Ann Lee\n21\n' });
    assert.strictEqual(shown.exitCode, 0);
    assert.strictEqual(shown.console, '[Ann Lee] 42\n');
  } finally {
    await plain.close();
  }
});

test('10,000 printed lines arrive at once, the console keeping the last 2,000 or a few more', async () => {
  const started = Date.now();
  const shown = await runInPage([
    'PROCEDURE MAIN',
    '  VAR i : INTEGER ENDVAR',
    '  FOR i := 1 TO 10000',
    '    WRITELN("line ", i : 1)',
    '  ENDFOR',
    'ENDPROC', ''].join('\n'));
  const millis = Date.now() - started;
  console.log(`10,000 lines printed and shown in ${millis} ms (the run included)`);
  assert.strictEqual(shown.exitCode, 0);
  const lines = shown.console.split('\n');
  const dropped = Number(/^\[(\d+) earlier lines not kept\]$/.exec(lines[0])[1]);
  const kept = lines.length - 2;
  assert.strictEqual(dropped + kept, 10000);
  assert.ok(kept >= 2000 && kept < 2100, `${kept} lines kept`);
  assert.strictEqual(lines[1], `line ${dropped + 1}`);
  assert.strictEqual(lines[kept], 'line 10000');
  assert.strictEqual(lines[kept + 1], '');
  assert.ok(millis < 3000, `${millis} ms`);
  await page.waitForFunction(() => document.getElementById('console').textContent.endsWith('line 10000\n'));
});

test('a script printing without end keeps the page responsive, and Stop ends it at once', async () => {
  await page.evaluate(() => {
    window.playground.editor.setText('PROCEDURE MAIN\n  WHILE 1 = 1\n    WRITELN("again and again")\n  ENDWHILE\nENDPROC\n');
    window.playground.runScript();
  });
  await page.waitForTimeout(3000);
  const started = Date.now();
  const shown = await page.evaluate(() => ({
    running: window.playground.state.running,
    kept: window.playground.console.keptLines(),
    dropped: window.playground.console.dropped(),
  }));
  const answerMillis = Date.now() - started;
  assert.strictEqual(shown.running, true);
  assert.ok(shown.kept < 2100 && shown.dropped > 10000, JSON.stringify(shown));
  assert.ok(answerMillis < 500, `the page took ${answerMillis} ms to answer`);
  await page.click('#stop');
  const stopped = await page.evaluate(() => ({ ...window.playground.state, status: document.getElementById('status').textContent }));
  assert.strictEqual(stopped.running, false);
  assert.strictEqual(stopped.status, 'stopped');
  console.log(`endless printing: ${shown.dropped + shown.kept} lines in 3 s, page answered in ${answerMillis} ms`);
});

test('a .3dd picked in the page is compiled by qel there, and the object loads', async () => {
  const source = path.join(root, 'examples/pyramid.3dd');
  await page.evaluate(() => {
    window.playground.files.clear();
    document.getElementById('work').open = true;
  });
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

test('script errors and run-time errors are located in Messages and marked in the editor', async () => {
  const scriptError = await runInPage(['PROCEDURE MAIN', '  WRITELN("x")', '  WRITLN(1)', 'ENDPROC', ''].join('\n'));
  assert.strictEqual(scriptError.exitCode, 100);
  assert.match(scriptError.console, /Interpreter Error on line 3/);
  assert.match(scriptError.messages, /^script\.kvn:3:\d*:? ?script error/m);
  assert.match(scriptError.messages, /exit code 100/);
  assert.deepStrictEqual(scriptError.marked, [3]);

  const runtimeError = await runInPage(['PROCEDURE MAIN', '  LOCAL z : REAL ENDVAR', '  WRITELN(1 / z)', 'ENDPROC', ''].join('\n'),
                                       { name: 's' });
  assert.strictEqual(runtimeError.exitCode, 200);
  assert.strictEqual(runtimeError.console, 'Runtime error 200\n');
  assert.match(runtimeError.messages, /^s\.kvn:3:16: run-time error 200: division by zero$/m);
  assert.deepStrictEqual(runtimeError.marked, [3]);

  // a located message is a link to its place
  await page.evaluate(() => window.playground.editor.goTo(1, 1));
  await page.click('#messages a');
  assert.deepStrictEqual(await page.evaluate(() => window.playground.editor.cursor()), { line: 3, column: 16 });
  // editing the text clears the marks
  await page.keyboard.type(' ');
  assert.deepStrictEqual(await page.evaluate(() => window.playground.editor.markedLines()), []);
});

test('a script name with dots or a leading "-" names the script, and is not read as an option', async () => {
  const shown = await runInPage(['PROCEDURE MAIN', '  LOCAL z : REAL ENDVAR', '  WRITELN(1 / z)', 'ENDPROC', ''].join('\n'),
                                { name: '-my.first test' });
  assert.strictEqual(shown.exitCode, 200);
  assert.match(shown.messages, /^my\.first_test\.kvn:3:16: run-time error 200: division by zero$/m);
  assert.deepStrictEqual(shown.marked, [3]);
});

test('a load warning is marked on its line', async () => {
  const shown = await runInPage(['PROCEDURE MAIN', '  IF 1 = 1 THEN', '    WRITELN("open")', 'ENDPROC', ''].join('\n'));
  const warning = /^script\.kvn:(\d+): warning: .*$/m.exec(shown.messages);
  assert.ok(warning, shown.messages);
  assert.ok(shown.marked.includes(Number(warning[1])), JSON.stringify(shown));
});

test('Stop ends an endless loop at once and the page stays usable', async () => {
  await page.evaluate(() => {
    window.playground.editor.setText('PROCEDURE MAIN\n  WHILE 1 = 1\n  ENDWHILE\nENDPROC\n');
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

test('5000 nested calls run in the browser as in the native build, and the next is run-time error 202', async () => {
  const deep = (last) => [
    'FUNCTION Deep(n : LONGINT) : LONGINT',
    '  IF n % 1000 = 0 THEN WRITELN(n : 1) ENDIF',
    `  IF n = ${last} THEN RETURN 0 ENDIF`,
    '  RETURN 1 + Deep(n + 1)',
    'ENDFUNC',
    'PROCEDURE MAIN',
    '  WRITELN(Deep(1) : 1)',
    'ENDPROC', ''].join('\n');
  const deepest = await runInPage(deep(5000), { name: 's' });
  assert.strictEqual(deepest.crashed, false);
  assert.strictEqual(deepest.exitCode, 0);
  assert.strictEqual(deepest.console, '1000\n2000\n3000\n4000\n5000\n4999\n');
  const tooDeep = await runInPage(deep(5001), { name: 's' });
  assert.strictEqual(tooDeep.crashed, false);
  assert.strictEqual(tooDeep.exitCode, 202);
  assert.match(tooDeep.console, /Runtime error 202\n$/);
  assert.match(tooDeep.messages, /^s\.kvn:\d+:\d+: run-time error 202: nesting too deep$/m);
});
