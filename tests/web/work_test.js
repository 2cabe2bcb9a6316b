// Drives the playground page (BUILD/web) in headless Chromium as someone
// works in it: text in UTF-8 through the editor, the input and the
// console; input typed while the script runs and keys pressed on the
// canvas; the work kept across a reload and carried by a Share address;
// an example that does not lose the edited script; the PNG and GIF
// downloads; the layout at 1280 x 720 and 1024 x 768.
//   usage: node --test work_test.js   (KAVRIN_BUILD: the build folder)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { useBrowser, runInPage } = require('./page_driver.js');

let browser;
let page;
useBrowser((opened, first) => {
  browser = opened;
  page = first;
});

test('text is UTF-8 end to end: the editor, the input and the console', async () => {
  const shown = await runInPage(page, [
    'PROCEDURE MAIN',
    '  LOCAL s : STRING ENDVAR',
    '  WRITELN("€ 🙂 Zoë")',
    '  READLN(s)',
    '  WRITELN("[", s, "]")',
    'ENDPROC', ''].join('\n'), { stdin: 'Zoë\n' });
  assert.strictEqual(shown.exitCode, 0);
  assert.strictEqual(shown.console, '€ 🙂 Zoë\n[Zoë]\n');
});

test('READLN waits for a line typed after the run started, echoed in the console', async () => {
  assert.strictEqual(await page.evaluate(() => window.playground.interactive), true);
  await page.evaluate(() => {
    window.playground.editor.setText('PROCEDURE MAIN\n  LOCAL s : STRING ENDVAR\n  WRITE("Name? ")\n' +
                                     '  READLN(s)\n  WRITELN("Hello ", s)\nENDPROC\n');
    document.getElementById('stdin').value = '';
    window.playground.runScript();
  });
  await page.waitForFunction(() => window.playground.state.waiting);
  await page.waitForTimeout(300);
  assert.strictEqual(await page.evaluate(() => window.playground.state.running), true);
  await page.fill('#typed', 'Zoë');
  await page.press('#typed', 'Enter');
  await page.waitForFunction(() => window.playground.console.text().includes('Hello'));
  // the final key wait: a key on the canvas ends the run
  await page.waitForFunction(() => window.playground.state.waiting);
  await page.click('#screen');
  await page.keyboard.press('x');
  await page.waitForFunction(() => !window.playground.state.running);
  assert.strictEqual(await page.evaluate(() => window.playground.state.exitCode), 0);
  assert.strictEqual(await page.evaluate(() => window.playground.console.text()), 'Name? Zoë\nHello Zoë\n');
});

test('a key pressed on the canvas reaches a key read', async () => {
  await page.evaluate(() => {
    window.playground.editor.setText('PROCEDURE MAIN\n  VAR c : CHAR ENDVAR\n  READ(c)\n  WRITELN("[", c, "]")\nENDPROC\n');
    window.playground.runScript();
  });
  await page.waitForFunction(() => window.playground.state.waiting);
  await page.focus('#screen');
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.playground.console.text().includes(']'));
  assert.strictEqual(await page.evaluate(() => window.playground.console.text()), '[q]\n');
  await page.waitForFunction(() => window.playground.state.waiting);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !window.playground.state.running);
});

test('the script, its name and the input are kept across a reload', async () => {
  await page.evaluate(() => {
    window.playground.editor.setText('PROCEDURE MAIN\n  WRITELN("kept")\nENDPROC\n');
    document.getElementById('script-name').value = 'mine';
    document.getElementById('stdin').value = 'an input line';
    document.getElementById('stdin').dispatchEvent(new Event('input'));
  });
  await page.waitForTimeout(600);
  await page.reload();
  await page.waitForFunction(() => window.playground && window.playground.state.ready);
  assert.strictEqual(await page.evaluate(() => document.getElementById('first-steps').hidden), true);
  const restored = await page.evaluate(() => ({
    script: window.playground.editor.text(),
    name: document.getElementById('script-name').value,
    stdin: document.getElementById('stdin').value,
  }));
  assert.deepStrictEqual(restored, { script: 'PROCEDURE MAIN\n  WRITELN("kept")\nENDPROC\n', name: 'mine', stdin: 'an input line' });
});

test('a Share address opens the page with its script', async () => {
  const script = 'PROCEDURE MAIN\n  WRITELN("shared ✓")\nENDPROC\n';
  await page.evaluate((script) => window.playground.editor.setText(script), script);
  const address = await page.evaluate(() => window.playground.share());
  assert.match(address, /#name=mine&script=[\w-]+$/);
  const other = await browser.newPage({ address });
  try {
    assert.strictEqual(await other.evaluate(() => window.playground.editor.text()), script);
    const shown = await runInPage(other, await other.evaluate(() => window.playground.editor.text()));
    assert.strictEqual(shown.console, 'shared ✓\n');
  } finally {
    await other.close();
  }
});

test('an example does not lose the edited script, takes the example\'s name only while it is the example, and ends a run', async () => {
  const mine = 'PROCEDURE MAIN\n  WRITELN("my own work")\nENDPROC\n';
  await page.evaluate((mine) => window.playground.editor.setText(mine), mine);
  await page.evaluate(() => window.playground.loadExample('spin'));
  assert.strictEqual(await page.evaluate(() => document.getElementById('script-name').value), 'spin');
  await page.click('#restore-script');
  assert.strictEqual(await page.evaluate(() => window.playground.editor.text()), mine);
  await page.evaluate(() => window.playground.loadExample('spin'));
  await page.evaluate(() => window.playground.editor.setText('PROCEDURE MAIN\nENDPROC\n'));
  assert.strictEqual(await page.evaluate(() => document.getElementById('script-name').value), 'script');

  // an example loaded during a run ends the run first, and says so
  await page.evaluate(() => {
    window.playground.editor.setText('PROCEDURE MAIN\n  WHILE 1 = 1\n  ENDWHILE\nENDPROC\n');
    window.playground.runScript();
  });
  await page.waitForTimeout(500);
  await page.evaluate(() => window.playground.loadExample('scene'));
  assert.strictEqual(await page.evaluate(() => window.playground.state.running), false);
  assert.match(await page.evaluate(() => document.getElementById('messages').textContent), /stopped to load the example scene/);
});

// The frames of a GIF file (its image descriptors) and their delays in
// 1/100 s, walking its blocks.
function gifFrames(bytes) {
  let at = 13;
  if (bytes[10] & 0x80) at += 3 << ((bytes[10] & 7) + 1);
  let frames = 0;
  const delays = new Set();
  const skipSubBlocks = () => {
    while (bytes[at] !== 0) at += bytes[at] + 1;
    at += 1;
  };
  while (at < bytes.length) {
    const block = bytes[at];
    if (block === 0x3b) return { frames, delays: [...delays] };
    if (block === 0x21) {
      if (bytes[at + 1] === 0xf9) delays.add(bytes[at + 4] | (bytes[at + 5] << 8));
      at += 2;
      skipSubBlocks();
    } else if (block === 0x2c) {
      frames += 1;
      const packed = bytes[at + 9];
      at += 10;
      if (packed & 0x80) at += 3 << ((packed & 7) + 1);
      at += 1; // the LZW code size
      skipSubBlocks();
    } else {
      throw new Error(`unknown GIF block ${block} at ${at}`);
    }
  }
  throw new Error('the GIF has no trailer');
}

async function downloaded(button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path()) };
}

test('the picture downloads as a 640 x 480 PNG and the run as a GIF of its frames', async () => {
  await page.evaluate(() => window.playground.loadExample('spin'));
  const shown = await runInPage(page, await page.evaluate(() => window.playground.editor.text()), { name: 'spin' });
  assert.strictEqual(shown.exitCode, 0);
  const frames = await page.evaluate(() => window.playground.state.frames);

  const png = await downloaded('#download-png');
  assert.strictEqual(png.name, 'spin.png');
  assert.strictEqual(png.bytes.subarray(0, 8).toString('hex'), '89504e470d0a1a0a');
  assert.deepStrictEqual([png.bytes.readUInt32BE(16), png.bytes.readUInt32BE(20)], [640, 480]);

  const gif = await downloaded('#download-gif');
  assert.strictEqual(gif.name, 'spin.gif');
  assert.strictEqual(gif.bytes.subarray(0, 6).toString('latin1'), 'GIF89a');
  assert.deepStrictEqual([gif.bytes.readUInt16LE(6), gif.bytes.readUInt16LE(8)], [640, 480]);
  assert.deepStrictEqual(gifFrames(gif.bytes), { frames, delays: [2] });
  console.log(`spin: ${frames} frames; GIF of ${gif.bytes.length} bytes`);
});

test('the help links reach the manuals, rendered into the site', async () => {
  const pages = await page.evaluate(async () => Promise.all([...document.querySelectorAll('#help a')].map(async (link) => {
    const response = await fetch(link.href);
    const text = await response.text();
    const anchor = new URL(link.href).hash.slice(1);
    return { href: link.getAttribute('href'), ok: response.ok, heading: /<h1/.test(text), anchor: !anchor || text.includes(`id="${anchor}"`) };
  })));
  assert.strictEqual(pages.length, 3);
  for (const shown of pages) assert.deepStrictEqual(shown, { href: shown.href, ok: true, heading: true, anchor: true });
});

test('at 1280 x 720 the editor, Run, the canvas and Messages are in view; at 1024 x 768 Run and the canvas', async () => {
  const inView = (selectors) => page.evaluate((selectors) => selectors.filter((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return !(box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth && box.height > 0);
  }), selectors);
  await page.setViewportSize({ width: 1280, height: 720 });
  assert.deepStrictEqual(await inView(['#editor', '#run', '#screen', '#console', '#messages']), []);
  await page.setViewportSize({ width: 1024, height: 768 });
  assert.deepStrictEqual(await inView(['#editor', '#run', '#screen', '#console', '#messages']), []);
  const canvas = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  console.log(`canvas shown ${Math.round(canvas)} px wide at 1024 x 768`);
  await page.setViewportSize({ width: 1280, height: 720 });
});
