// The input queue shared by the page and the worker running a script, in
// a SharedArrayBuffer: a ring of bytes the page writes as the user types
// (lines in the console, keys on the canvas) and the worker reads as
// standard input, waiting with Atomics.wait while it is empty. It also
// carries the count of output bytes the page has shown, so that a script
// that prints without end waits for the page instead of flooding it.
// Loaded by the worker with importScripts and bundled into the page.
'use strict';

const INPUT_QUEUE_HEAD = 0; // bytes written by the page, in all
const INPUT_QUEUE_TAIL = 1; // bytes read by the worker, in all
const INPUT_QUEUE_SHOWN = 2; // output bytes the page has taken in, in all
const INPUT_QUEUE_HEADER_BYTES = 16;
const INPUT_QUEUE_CAPACITY = 65536; // a power of two: the counters wrap at 2^32
// Output the worker may send ahead of the page before it waits.
const OUTPUT_AHEAD_BYTES = 256 * 1024;

function newInputQueue() {
  return new SharedArrayBuffer(INPUT_QUEUE_HEADER_BYTES + INPUT_QUEUE_CAPACITY);
}

// The page's side: write(bytes) queues what fits and says how much did;
// outputShown(n) counts output bytes taken in.
function inputQueueWriter(shared) {
  const counters = new Int32Array(shared, 0, 4);
  const ring = new Uint8Array(shared, INPUT_QUEUE_HEADER_BYTES);
  return {
    write(bytes) {
      const head = Atomics.load(counters, INPUT_QUEUE_HEAD);
      const free = INPUT_QUEUE_CAPACITY - ((head - Atomics.load(counters, INPUT_QUEUE_TAIL)) | 0);
      const n = Math.min(free, bytes.length);
      for (let i = 0; i < n; ++i) ring[(head + i) & (INPUT_QUEUE_CAPACITY - 1)] = bytes[i];
      Atomics.store(counters, INPUT_QUEUE_HEAD, (head + n) | 0);
      Atomics.notify(counters, INPUT_QUEUE_HEAD);
      return n;
    },
    outputShown(n) {
      Atomics.add(counters, INPUT_QUEUE_SHOWN, n);
      Atomics.notify(counters, INPUT_QUEUE_SHOWN);
    },
  };
}

// The worker's side: read() waits for at least one byte.
function inputQueueReader(shared) {
  const counters = new Int32Array(shared, 0, 4);
  const ring = new Uint8Array(shared, INPUT_QUEUE_HEADER_BYTES);
  let sent = 0;
  return {
    available() {
      return (Atomics.load(counters, INPUT_QUEUE_HEAD) - Atomics.load(counters, INPUT_QUEUE_TAIL)) | 0;
    },
    read(buffer, offset, length) {
      const tail = Atomics.load(counters, INPUT_QUEUE_TAIL);
      let head = Atomics.load(counters, INPUT_QUEUE_HEAD);
      while (head === tail) {
        Atomics.wait(counters, INPUT_QUEUE_HEAD, head);
        head = Atomics.load(counters, INPUT_QUEUE_HEAD);
      }
      const n = Math.min(length, (head - tail) | 0);
      for (let i = 0; i < n; ++i) buffer[offset + i] = ring[(tail + i) & (INPUT_QUEUE_CAPACITY - 1)];
      Atomics.store(counters, INPUT_QUEUE_TAIL, (tail + n) | 0);
      return n;
    },
    // Counts n output bytes sent and waits while the page is too far behind.
    outputSent(n) {
      sent = (sent + n) | 0;
      for (;;) {
        const shown = Atomics.load(counters, INPUT_QUEUE_SHOWN);
        if (((sent - shown) | 0) <= OUTPUT_AHEAD_BYTES) return;
        Atomics.wait(counters, INPUT_QUEUE_SHOWN, shown, 100);
      }
    },
  };
}

if (typeof module !== 'undefined') module.exports = { newInputQueue, inputQueueWriter, inputQueueReader };
