// The playground page: runs the script of the editor in a worker (kavrin
// compiled to WebAssembly), shows its frames on the canvas and its output
// below, and compiles object sources with qel in a worker the same way.
'use strict';

const $ = (id) => document.getElementById(id);
const editor = $('editor');
const canvas = $('screen');
const context = canvas.getContext('2d');
const consoleView = $('console');
const messages = $('messages');
const statusView = $('status');

// The work folder: every file a run sees, by name; a run's new and
// changed files come back into it.
const files = new Map();
// What the page shows of the current run, for people and for tests.
const state = { running: false, exitCode: null, frames: 0, crashed: false, stopped: false };
let worker = null;
let colours = new Uint32Array(256);
let pendingFrame = null;

function latin1(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return text;
}

function bytesOf(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}

function note(text, isError) {
  const line = document.createElement('span');
  if (isError) line.className = 'error';
  line.textContent = text.endsWith('\n') ? text : text + '\n';
  messages.appendChild(line);
  messages.scrollTop = messages.scrollHeight;
}

function setStatus(text) {
  statusView.textContent = text;
}

// --- the canvas ---------------------------------------------------------

function setPalette(rgb) {
  const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  for (let i = 0; i < 256; ++i) {
    const r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
    colours[i] = little ? (0xff000000 | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
  }
}

function drawFrame(pixels) {
  const image = context.createImageData(canvas.width, canvas.height);
  const out = new Uint32Array(image.data.buffer);
  for (let i = 0; i < out.length; ++i) out[i] = colours[pixels[i]];
  context.putImageData(image, 0, 0);
}

// Frames arrive at most 60 a second; each is drawn at the next repaint.
function frameArrived(pixels) {
  const first = pendingFrame === null;
  pendingFrame = pixels;
  state.frames += 1;
  if (first) requestAnimationFrame(() => {
    if (pendingFrame) drawFrame(pendingFrame);
    pendingFrame = null;
  });
}

function flushFrame() {
  if (pendingFrame) drawFrame(pendingFrame);
  pendingFrame = null;
}

function clearScreen() {
  context.fillStyle = '#000';
  context.fillRect(0, 0, canvas.width, canvas.height);
}

// --- the files ------------------------------------------------------------

function showFiles() {
  const list = $('files');
  list.textContent = '';
  for (const name of [...files.keys()].sort()) {
    const item = document.createElement('li');
    const label = document.createElement('span');
    label.textContent = `${name} (${files.get(name).length} bytes)`;
    item.appendChild(label);
    if (/\.3dd$/i.test(name)) {
      const compile = document.createElement('button');
      compile.textContent = 'Compile';
      compile.onclick = () => compileSource(name);
      item.appendChild(compile);
    }
    const remove = document.createElement('button');
    remove.textContent = 'Remove';
    remove.onclick = () => { files.delete(name); showFiles(); };
    item.appendChild(remove);
    list.appendChild(item);
  }
}

function keepFiles(returned) {
  for (const [name, bytes] of Object.entries(returned || {})) {
    if (name === scriptFileName()) continue;
    files.set(name, bytes);
  }
  showFiles();
}

// --- running a program in a worker ---------------------------------------

function scriptFileName() {
  const name = $('script-name').value.trim() || 'script';
  return name.replace(/\.kvn$/i, '') + '.kvn';
}

function workFolder(extra) {
  const all = {};
  for (const [name, bytes] of files) all[name] = bytes;
  return Object.assign(all, extra);
}

// Runs `program` with `args` in a new worker; `ended(code)` follows the
// end of the run, whatever it was.
function startProgram(program, args, folder, stdin, ended) {
  stopProgram(false);
  Object.assign(state, { running: true, exitCode: null, frames: 0, crashed: false, stopped: false });
  $('run').disabled = true;
  $('stop').disabled = false;
  const current = new Worker('worker.js');
  worker = current;
  const finish = (code) => {
    if (worker !== current) return;
    current.terminate();
    worker = null;
    state.running = false;
    state.exitCode = code;
    $('run').disabled = false;
    $('stop').disabled = true;
    ended(code);
  };
  current.onmessage = (event) => {
    if (worker !== current) return;
    const message = event.data;
    switch (message.type) {
      case 'output': consoleView.textContent += message.text; consoleView.scrollTop = consoleView.scrollHeight; break;
      case 'error': note(message.text, true); break;
      case 'palette': setPalette(message.colours); break;
      case 'frame': frameArrived(message.pixels); break;
      case 'exit':
        flushFrame();
        keepFiles(message.files);
        if (message.nestingTooDeep) {
          note('Script calls nested deeper than this browser\'s stack allows (see below).', true);
        }
        finish(message.code);
        break;
      case 'crash':
        state.crashed = true;
        note(`${program} broke down: ${message.message}`, true);
        finish(null);
        break;
    }
  };
  current.onerror = (event) => {
    event.preventDefault();
    state.crashed = true;
    note(`The worker running ${program} died: ${event.message || 'no reason given'}`, true);
    finish(null);
  };
  current.postMessage({ program, args, files: folder, stdin });
}

function stopProgram(byUser) {
  if (!worker) return;
  worker.terminate();
  worker = null;
  flushFrame();
  Object.assign(state, { running: false, stopped: byUser });
  $('run').disabled = false;
  $('stop').disabled = true;
  if (byUser) {
    note('Stopped.');
    setStatus('stopped');
  }
}

function runScript() {
  return new Promise((resolve) => {
  consoleView.textContent = '';
  messages.textContent = '';
  clearScreen();
  const script = scriptFileName();
  setStatus(`running ${script}`);
  startProgram('kavrin', [script.replace(/\.kvn$/, '')], workFolder({ [script]: bytesOf(editor.value) }),
               $('stdin').value, (code) => {
    if (code === null) setStatus('broke down');
    else setStatus(`ended with exit code ${code}`);
    if (code === 100) note('kavrin ended with exit code 100: the script has an error, reported in the console', true);
    else if (code !== null && code !== 0) note(`kavrin ended with exit code ${code}`, true);
    resolve(code);
  });
  });
}

function compileSource(name) {
  messages.textContent = '';
  setStatus(`compiling ${name}`);
  let ended;
  const done = new Promise((resolve) => { ended = resolve; });
  startProgram('qel', [name, '/OC+'], workFolder({}), '', (code) => {
    setStatus(code === 0 ? `compiled ${name}` : `qel ended with exit code ${code}`);
    if (code !== 0) note(`qel ended with exit code ${code}`, true);
    ended(code);
  });
  // qel's report is its console output: shown under Messages.
  const current = worker;
  const show = current.onmessage;
  current.onmessage = (event) => {
    if (event.data.type === 'output') note(event.data.text);
    else show(event);
  };
  return done;
}

// --- examples and the file picker -----------------------------------------

async function loadExample(name) {
  const [script, objects] = await Promise.all([
    fetch(`examples/${name}.kvn`).then((r) => r.text()),
    fetch('examples/objects.json').then((r) => r.json()),
  ]);
  for (const object of objects) {
    const bytes = new Uint8Array(await fetch(`examples/${object}`).then((r) => r.arrayBuffer()));
    files.set(object, bytes);
  }
  editor.value = script;
  $('script-name').value = name;
  showFiles();
  setStatus(`example ${name} loaded`);
}

async function pickFiles(list) {
  for (const file of list) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (/\.kvn$/i.test(file.name)) {
      editor.value = latin1(bytes);
      $('script-name').value = file.name.replace(/\.kvn$/i, '');
      continue;
    }
    files.set(file.name, bytes);
    showFiles();
    if (/\.3dd$/i.test(file.name)) await compileSource(file.name);
  }
}

$('run').onclick = runScript;
$('stop').onclick = () => stopProgram(true);
$('picker').onchange = (event) => pickFiles(event.target.files);
for (const button of document.querySelectorAll('[data-example]')) {
  button.onclick = () => loadExample(button.dataset.example);
}
clearScreen();
editor.value = 'PROCEDURE MAIN\n  WRITELN("Hello from kavrin")\nENDPROC\n';

// For the page's tests.
window.playground = { state, files, loadExample, runScript, compileSource, pickFiles, stopProgram };
