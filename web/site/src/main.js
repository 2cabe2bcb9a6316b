// The playground page: the script editor, the runs of kavrin (and of qel
// for object sources) in workers, the canvas, the console and Messages,
// the work folder's files, the examples, and the work kept across visits.

import { scriptEditor } from './script_editor.js';
import { consoleView } from './console_view.js';
import { messagesView } from './messages_view.js';
import { canvasView, keyBytes } from './canvas_view.js';
import { reportedScriptError } from './locations.js';
import { startRun, interactive, compiledProgram } from './program_run.js';
import { savedWork, saveWork, shareFragment, sharedScript } from './saved_work.js';
import { download, canvasPng, gifRecorder } from './downloads.js';
import { filesView } from './files_view.js';

const $ = (id) => document.getElementById(id);
const HELLO = 'PROCEDURE MAIN\n  WRITELN("Hello from kavrin")\nENDPROC\n';

// What the page shows of the current run, for people and for tests.
const state = { running: false, exitCode: null, frames: 0, crashed: false, stopped: false, waiting: false };
const files = new Map();
let run = null;
let example = null; // {name, firstLine} of the example in the editor
let setAside = null; // the user's script an example replaced: {name, script}

const screen = canvasView($('screen'));
const recorder = gifRecorder(640, 480);
const consoleOut = consoleView($('console'));
const editor = scriptEditor($('editor'), { run: () => runScript(), changed: scriptChanged });
const messages = messagesView($('messages'), {
  scriptName: () => scriptFileName(),
  goTo: (line, column) => editor.goTo(line, column),
  mark: (location) => editor.mark(location),
});
const fileList = filesView($('files'), files, {
  compile: (name) => compileSource(name),
  changed: () => keepWork(),
});

function setStatus(text) {
  $('status').textContent = text;
}

// The script's file name: letters, digits, "_", "-" and "." only, never
// starting with "-" or "." (which would read as an option or a hidden
// name), ".kvn" added.
function scriptFileName() {
  const name = $('script-name').value.trim().replace(/\.kvn$/i, '').replace(/[^A-Za-z0-9_.-]/g, '_')
    .replace(/^[-.]+/, '').slice(0, 60);
  return (name || 'script') + '.kvn';
}

function scriptChanged() {
  if (example && !editor.text().startsWith(example.firstLine)) {
    // a program of the user's own: the example's name no longer fits
    example = null;
    $('script-name').value = 'script';
  }
  keepWork();
}

let saving = null;
function keepWork() {
  clearTimeout(saving);
  saving = setTimeout(() => saveWork({ script: editor.text(), name: $('script-name').value, stdin: $('stdin').value, files }), 300);
}

// --- runs ---------------------------------------------------------------

function showRunning(running) {
  state.running = running;
  $('run').disabled = false;
  $('stop').disabled = !running;
}

// Runs program with args on the work folder (plus extra files);
// views.output takes standard output; resolves to the exit code (null
// when the program broke down or was stopped).
function startProgram(program, args, extra, stdin, output) {
  stopProgram(false);
  Object.assign(state, { exitCode: null, frames: 0, crashed: false, stopped: false, waiting: false });
  showRunning(true);
  recorder.start();
  return new Promise((resolve) => {
    const ended = (code) => {
      run = null;
      screen.flush();
      consoleOut.end();
      messages.end();
      state.exitCode = code;
      state.waiting = false;
      showRunning(false);
      resolve(code);
    };
    const folder = Object.fromEntries(files);
    Object.assign(folder, extra);
    run = startRun(program, args, folder, stdin, {
      output,
      error: (bytes) => messages.write(bytes),
      waiting: () => {
        state.waiting = true;
        setStatus('waiting for input: type a line under the console, or click the canvas and press a key');
      },
      palette: (rgb) => {
        screen.palette(rgb);
        recorder.palette(rgb);
      },
      frame: (pixels) => {
        state.frames += 1;
        const wasFull = recorder.full();
        recorder.frame(pixels);
        if (!wasFull && recorder.full()) messages.note('The animation recorded for the GIF is full: later frames are not in it.');
        screen.frame(pixels);
      },
      exit: (message) => {
        for (const [name, bytes] of Object.entries(message.files || {})) {
          if (!(name in extra)) files.set(name, bytes);
        }
        fileList.show();
        keepWork();
        if (message.nestingTooDeep) {
          messages.note('Script calls nested deeper than this browser\'s stack allows (see the note below the page).', true);
        }
        ended(message.code);
      },
      crash: (reason) => {
        state.crashed = true;
        messages.note(`${program} broke down: ${reason}`, true);
        ended(null);
      },
    });
    resolveStopped = () => ended(null);
  });
}

let resolveStopped = null;

function stopProgram(byUser, why) {
  if (!run) return;
  run.stop();
  run = null;
  Object.assign(state, { stopped: byUser || Boolean(why) });
  if (resolveStopped) resolveStopped();
  if (byUser) {
    messages.note('Stopped.');
    setStatus('stopped');
  } else if (why) {
    messages.note(why);
  }
}

function runScript() {
  const script = scriptFileName();
  consoleOut.clear();
  messages.clear();
  editor.clearMarks();
  screen.clear();
  setStatus(`running ${script}`);
  const source = new TextEncoder().encode(editor.text());
  return startProgram('kavrin', [script], { [script]: source }, $('stdin').value, (bytes) => consoleOut.write(bytes))
    .then((code) => {
      if (code === null) {
        if (state.crashed) setStatus('broke down');
        return code;
      }
      setStatus(`ended with exit code ${code}`);
      if (code === 100) {
        const located = editor.marks().some((mark) => mark.kind === 'error');
        const reported = located ? null : reportedScriptError(consoleOut.text());
        if (reported) {
          messages.note(`${script}:${reported.line}: script error (the report is in the console)`, true,
                        { ...reported, file: script, text: 'script error' });
        }
        messages.note('kavrin ended with exit code 100: the script has an error', true);
      } else if (code !== 0) {
        messages.note(`kavrin ended with exit code ${code}`, true);
      }
      return code;
    });
}

function compileSource(name) {
  messages.clear();
  if (run) stopProgram(false, `The running script was stopped to compile ${name}.`);
  setStatus(`compiling ${name}`);
  // qel's report is its console output: shown under Messages.
  const report = new TextDecoder();
  return startProgram('qel', [name, '/OC+'], {}, '', (bytes) => messages.note(report.decode(bytes, { stream: true })))
    .then((code) => {
      setStatus(code === 0 ? `compiled ${name}` : `qel ended with exit code ${code}`);
      if (code !== 0) messages.note(`qel ended with exit code ${code}`, true);
      keepWork();
      return code;
    });
}

// --- typing while a script runs ------------------------------------------

function typeLine(text) {
  if (!run || !run.type(new TextEncoder().encode(text + '\n'))) return false;
  consoleOut.echo(text + '\n');
  state.waiting = false;
  setStatus(`running ${scriptFileName()}`);
  return true;
}

// A key press: its bytes go to the script as they are, not echoed.
function typeKey(bytes) {
  if (!run || !run.type(bytes)) return false;
  state.waiting = false;
  return true;
}

$('typed').addEventListener('keydown', (event) => {
  if (event.key !== 'Enter') return;
  event.preventDefault();
  if (typeLine($('typed').value)) $('typed').value = '';
});

$('screen').addEventListener('keydown', (event) => {
  const bytes = keyBytes(event);
  if (!bytes || !run) return;
  event.preventDefault();
  typeKey(bytes);
});

// --- examples, files, sharing and downloads --------------------------------

async function loadExample(name) {
  if (run) stopProgram(false, `The running script was stopped to load the example ${name}.`);
  const [script, objects] = await Promise.all([
    fetch(`examples/${name}.kvn`).then((r) => r.text()),
    fetch('examples/objects.json').then((r) => r.json()),
  ]);
  for (const object of objects) {
    files.set(object, new Uint8Array(await fetch(`examples/${object}`).then((r) => r.arrayBuffer())));
  }
  if (!example && editor.text().trim() && editor.text() !== HELLO) {
    setAside = { name: $('script-name').value, script: editor.text() };
    $('restore-script').hidden = false;
  }
  editor.setText(script);
  example = { name, firstLine: script.split('\n')[0] };
  $('script-name').value = name;
  fileList.show();
  keepWork();
  setStatus(`example ${name} loaded`);
}

function restoreScript() {
  if (!setAside) return;
  const { name, script } = setAside;
  setAside = null;
  $('restore-script').hidden = true;
  editor.setText(script);
  example = null;
  $('script-name').value = name;
  keepWork();
}

async function pickFiles(list) {
  messages.clear();
  for (const file of list) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (/\.kvn$/i.test(file.name)) {
      editor.setText(new TextDecoder().decode(bytes));
      example = null;
      $('script-name').value = file.name.replace(/\.kvn$/i, '');
      continue;
    }
    files.set(file.name, bytes);
    fileList.show();
    keepWork();
    if (/\.3dd$/i.test(file.name)) await compileSource(file.name);
  }
}

async function share() {
  const fragment = await shareFragment(scriptFileName().replace(/\.kvn$/, ''), editor.text());
  history.replaceState(null, '', fragment);
  const address = location.href;
  try {
    await navigator.clipboard.writeText(address);
    setStatus('the address of this page now holds the script, and is copied');
  } catch (e) {
    setStatus('the address of this page now holds the script: copy it from the address bar');
  }
  return address;
}

async function downloadPng() {
  download(`${scriptFileName().replace(/\.kvn$/, '')}.png`, await canvasPng($('screen')), 'image/png');
}

function downloadGif() {
  const bytes = recorder.bytes();
  if (!bytes) {
    setStatus('nothing was drawn in the last run');
    return;
  }
  download(`${scriptFileName().replace(/\.kvn$/, '')}.gif`, bytes, 'image/gif');
}

$('run').onclick = () => runScript();
$('stop').onclick = () => stopProgram(true);
$('share').onclick = () => share();
$('download-script').onclick = () => download(scriptFileName(), new TextEncoder().encode(editor.text()), 'text/plain');
$('download-png').onclick = () => downloadPng();
$('download-gif').onclick = () => downloadGif();
$('restore-script').onclick = () => restoreScript();
$('picker').onchange = (event) => pickFiles(event.target.files);
$('script-name').oninput = () => keepWork();
$('stdin').oninput = () => keepWork();
$('first-steps-button').onclick = () => { $('first-steps').hidden = !$('first-steps').hidden; };
$('first-steps-close').onclick = () => { $('first-steps').hidden = true; };
for (const button of document.querySelectorAll('[data-example]')) {
  button.onclick = () => loadExample(button.dataset.example);
}
if (!interactive) {
  $('typed').disabled = true;
  $('typed').placeholder = 'this host does not isolate the page: input is the pre-filled field, read at Run';
}

// The work at the start: a shared script in the address, else the saved
// work, else the first steps and a greeting.
async function restoreWork() {
  const saved = savedWork();
  if (saved) {
    for (const [name, bytes] of saved.files) files.set(name, bytes);
    $('stdin').value = saved.stdin;
  }
  const shared = await sharedScript(location.hash);
  if (shared) {
    if (saved && saved.script.trim() && saved.script !== shared.script) {
      setAside = { name: saved.name, script: saved.script };
      $('restore-script').hidden = false;
    }
    editor.setText(shared.script);
    $('script-name').value = shared.name;
  } else if (saved) {
    editor.setText(saved.script);
    $('script-name').value = saved.name;
  } else {
    editor.setText(HELLO);
    $('first-steps').hidden = false;
  }
  fileList.show();
  setStatus(interactive ? 'ready' : 'ready (input: the pre-filled field only)');
  state.ready = true;
}

screen.clear();
compiledProgram('kavrin');
restoreWork();

// For the page's tests.
window.playground = {
  state, files, editor, loadExample, runScript, compileSource, pickFiles, stopProgram, typeLine, typeKey: (text) => typeKey(new TextEncoder().encode(text)), share,
  interactive, console: consoleOut, gifBytes: () => recorder.bytes(), pngBytes: () => canvasPng($('screen')),
  gifFrames: () => recorder.frames(),
};
