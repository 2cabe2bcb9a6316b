// One run of kavrin or qel in a worker of its own (worker.js): hands it
// the work folder, the pre-filled input and, when the page is cross-origin
// isolated, the shared input queue; passes what the worker sends to the
// page's views; and ends it at Stop.

import { newInputQueue, inputQueueWriter } from '../input_queue.js';

export const interactive = typeof SharedArrayBuffer !== 'undefined' && self.crossOriginIsolated === true;

// Each program's WebAssembly is compiled once for the page and handed to
// every run's worker; null when it could not be (the worker then loads
// and compiles it itself).
const compiled = new Map();
export function compiledProgram(program) {
  if (!compiled.has(program)) {
    const file = `${program}-page.wasm`;
    compiled.set(program, WebAssembly.compileStreaming(fetch(file))
      .catch(() => fetch(file).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)))
      .catch(() => null));
  }
  return compiled.get(program);
}

// views: {output(bytes), error(bytes), palette(rgb), frame(pixels),
// waiting(), exit({code, files, nestingTooDeep}), crash(message)}
export function startRun(program, args, files, stdin, views) {
  const worker = new Worker('worker.js');
  const shared = interactive ? newInputQueue() : null;
  const queue = shared ? inputQueueWriter(shared) : null;
  let live = true;
  let ended = false;
  const end = () => {
    ended = true;
    live = false;
    worker.terminate();
  };
  worker.onmessage = (event) => {
    if (!live) return;
    const message = event.data;
    switch (message.type) {
      case 'output':
        views.output(message.bytes);
        if (queue) queue.outputShown(message.bytes.length);
        break;
      case 'error':
        views.error(message.bytes);
        if (queue) queue.outputShown(message.bytes.length);
        break;
      case 'waiting': views.waiting(); break;
      case 'palette': views.palette(message.colours); break;
      case 'frame': views.frame(message.pixels); break;
      case 'exit': end(); views.exit(message); break;
      case 'crash': end(); views.crash(message.message); break;
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    if (!live) return;
    end();
    views.crash(`the worker died: ${event.message || 'no reason given'}`);
  };
  compiledProgram(program).then((wasm) => {
    if (live) worker.postMessage({ program, args, files, stdin, typed: shared, wasm });
  });
  return {
    // Queues typed bytes for standard input; false when the run cannot
    // take them (not interactive, ended, or the queue is full).
    type(bytes) {
      if (!queue || ended) return false;
      return queue.write(bytes) === bytes.length;
    },
    stop() {
      if (live) end();
    },
    running: () => live,
  };
}
