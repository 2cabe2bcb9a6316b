// The playground's worker: runs one program of the web build (kavrin or
// qel) once, on the files the page hands it, and reports to the page.
//   page -> worker: {program, args, files: {name: Uint8Array}, stdin}
//   worker -> page: {type: 'output' | 'error', text}  console output and
//                     standard error, as bytes (Latin-1 text)
//                   {type: 'palette', colours}  256 x r, g, b
//                   {type: 'frame', pixels}  640 x 480 colour indices
//                   {type: 'exit', code, files, nestingTooDeep}
//                   {type: 'crash', message}  the program broke down
'use strict';
importScripts('stack_exhaustion.js');

const programs = { kavrin: ['kavrin-page.js', 'createKavrin'], qel: ['qel-page.js', 'createQel'] };
const FLUSH_BYTES = 4096;

function textStream(type) {
  let bytes = [];
  return {
    put(code) {
      bytes.push(code & 0xff);
      if (code === 10 || bytes.length >= FLUSH_BYTES) this.flush();
    },
    flush() {
      if (bytes.length === 0) return;
      postMessage({ type, text: String.fromCharCode.apply(null, bytes) });
      bytes = [];
    },
  };
}

// The files of the work folder after the run, for the page to keep.
function workFiles(FS) {
  const files = {};
  for (const name of FS.readdir('.')) {
    if (name === '.' || name === '..') continue;
    if (!FS.isFile(FS.stat(name).mode)) continue;
    files[name] = FS.readFile(name);
  }
  return files;
}

function run(job) {
  const [script, factory] = programs[job.program];
  importScripts(script);
  const output = textStream('output');
  const error = textStream('error');
  const input = new TextEncoder().encode(job.stdin || '');
  let inputAt = 0;
  let instance = null;
  let finished = false;
  let nestingTooDeep = false;

  function finish(code) {
    if (finished) return;
    finished = true;
    output.flush();
    error.flush();
    let files = {};
    try {
      files = workFiles(instance.FS);
    } catch (e) {
      // the file system is out of reach after a breakdown: no files
    }
    postMessage({ type: 'exit', code, files, nestingTooDeep });
  }

  self[factory]({
    thisProgram: job.program,
    noInitialRun: true,
    preRun: [
      (module) => {
        if (module.ENV) module.ENV.KAVRIN_GRAPHICS = 'window';
        module.FS.init(() => (inputAt < input.length ? input[inputAt++] : null),
                       (c) => output.put(c), (c) => error.put(c));
        for (const [name, bytes] of Object.entries(job.files || {})) module.FS.writeFile(name, bytes);
      },
    ],
    showPalette(colours) {
      postMessage({ type: 'palette', colours }, [colours.buffer]);
    },
    showFrame(pixels) {
      postMessage({ type: 'frame', pixels }, [pixels.buffer]);
    },
    quit(status, reason) {
      const isExit = reason && reason.name === 'ExitStatus';
      if (!isExit && !finished && isStackExhaustion(reason) && instance && instance._kavrin_nesting_too_deep) {
        // The engine's stack ran out: the run ends as nesting too deep.
        nestingTooDeep = true;
        try {
          instance._kavrin_nesting_too_deep();
        } catch (e) {
          if (!finished) {
            postMessage({ type: 'error', text: 'run-time error 202: nesting too deep\n' });
            finish(202);
          }
        }
        throw reason;
      }
      if (isExit) {
        finish(status);
      } else if (!finished) {
        finished = true;
        output.flush();
        error.flush();
        postMessage({ type: 'crash', message: String(reason && reason.stack || reason) });
      }
      throw reason;
    },
  }).then((module) => {
    instance = module;
    try {
      module.callMain(job.args);
    } catch (e) {
      // the end of the run was reported by quit
    }
    if (!finished) finish(0);
  });
}

self.onmessage = (event) => run(event.data);
