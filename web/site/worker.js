// The playground's worker: runs one program of the web build (kavrin or
// qel) once, on the files the page hands it, and reports to the page.
//   page -> worker: {program, args, files: {name: Uint8Array}, stdin, typed, wasm}
//     stdin: the bytes read first (the pre-filled input); typed: the
//     shared input queue (input_queue.js) the page fills as the user types,
//     read after stdin when the page is cross-origin isolated, else absent;
//     wasm: the program compiled by the page, or null (loaded here then)
//   worker -> page: {type: 'output' | 'error', bytes}  console output and
//                     standard error, raw bytes in batches (at most one a
//                     frame's time or a few kilobytes)
//                   {type: 'waiting'}  standard input is empty and the
//                     program waits for the user's typing
//                   {type: 'palette', colours}  256 x r, g, b
//                   {type: 'frame', pixels}  640 x 480 colour indices
//                   {type: 'exit', code, files, nestingTooDeep}
//                   {type: 'crash', message}  the program broke down
'use strict';
importScripts('stack_exhaustion.js', 'input_queue.js');

const programs = { kavrin: ['kavrin-page.js', 'createKavrin'], qel: ['qel-page.js', 'createQel'] };
const BATCH_BYTES = 16384;
const BATCH_MILLIS = 16;

// Bytes of one output stream, sent when a batch is full or a frame's time
// after its first byte, and whenever the program waits or ends.
// With the shared queue, output waits while the page is far behind.
function byteBatches(type, queue) {
  let bytes = new Uint8Array(BATCH_BYTES);
  let size = 0;
  let started = 0;
  return {
    put(code) {
      if (size === 0) started = performance.now();
      bytes[size++] = code & 0xff;
      if (size === BATCH_BYTES || ((code === 10 || (size & 255) === 0) && performance.now() - started >= BATCH_MILLIS)) {
        this.flush();
      }
    },
    flush() {
      if (size === 0) return;
      const batch = bytes.slice(0, size);
      postMessage({ type, bytes: batch }, [batch.buffer]);
      size = 0;
      if (queue) queue.outputSent(batch.length);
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

// Standard input: the pre-filled bytes, then (when the page shares its
// input queue) what the user types, waited for. read() returns what is
// there, at least one byte, or nothing at the end of the input; ready()
// says whether a read would return at once (a key is waiting), for poll.
function standardInput(prefilled, queue, beforeWait) {
  let at = 0;
  return {
    read(buffer, offset, length) {
      if (at < prefilled.length) {
        const n = Math.min(length, prefilled.length - at);
        buffer.set(prefilled.subarray(at, at + n), offset);
        at += n;
        return n;
      }
      if (!queue) return 0;
      if (!queue.available()) beforeWait();
      return queue.read(buffer, offset, length);
    },
    ready: () => at < prefilled.length || !queue || queue.available() > 0,
  };
}

const POLL_IN = 1;

function run(job) {
  const [script, factory] = programs[job.program];
  importScripts(script);
  const queue = job.typed ? inputQueueReader(job.typed) : null;
  const output = byteBatches('output', queue);
  const error = byteBatches('error', queue);
  const input = standardInput(new TextEncoder().encode(job.stdin || ''), queue, () => {
    output.flush();
    error.flush();
    postMessage({ type: 'waiting' });
  });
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
        module.FS.init(() => null, (c) => output.put(c), (c) => error.put(c));
        const stdin = module.FS.streams[0];
        stdin.stream_ops = Object.assign({}, stdin.stream_ops, {
          read: (stream, buffer, offset, length) => input.read(buffer, offset, length),
          poll: () => (input.ready() ? POLL_IN : 0),
        });
        for (const [name, bytes] of Object.entries(job.files || {})) module.FS.writeFile(name, bytes);
      },
    ],
    instantiateWasm: job.wasm ? (imports, ready) => {
      WebAssembly.instantiate(job.wasm, imports).then((wasmInstance) => ready(wasmInstance, job.wasm),
        (reason) => postMessage({ type: 'crash', message: String(reason) }));
      return {};
    } : undefined,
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
            postMessage({ type: 'error', bytes: new TextEncoder().encode('run-time error 202: nesting too deep\n') });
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
