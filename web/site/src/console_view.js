// The console of the page: the run's standard output, decoded as UTF-8
// as it streams in (a character split between two batches is joined),
// kept as the last lines only (with one line saying how many earlier ones
// were dropped) and shown in one update per animation frame, however fast
// the script prints. Lines the user types are echoed here too.
//
// The lines are kept in chunks, each shown as a block of its own, so that
// an update lays out only the chunks that changed: the oldest chunk goes
// as a whole once the newer ones hold the lines to keep. An update that
// took long delays the next one by twice its time, so that the page keeps
// time for the user's clicks and keys whatever the script prints.

const KEPT_LINES = 2000;
const CHUNK_LINES = 100;
// A line without an end is shown in pieces of this many characters.
const LINE_PIECE = 10000;

export function consoleView(element) {
  let decoder = new TextDecoder('utf-8');
  let chunks = []; // {lines, block (its element, once shown), changed}
  let lineCount = 0;
  let partial = '';
  let dropped = 0;
  let gone = []; // blocks of dropped chunks, still to be removed
  let scheduled = false;
  let cleared = false;
  let nextUpdate = 0;
  const notice = document.createElement('div');
  const tail = document.createElement('div');
  element.append(notice, tail);

  function addLine(line) {
    let last = chunks[chunks.length - 1];
    if (!last || last.lines.length === CHUNK_LINES) {
      last = { lines: [], block: null, changed: true };
      chunks.push(last);
    }
    last.lines.push(line);
    last.changed = true;
    lineCount += 1;
    if (lineCount - chunks[0].lines.length >= KEPT_LINES) {
      const oldest = chunks.shift();
      lineCount -= oldest.lines.length;
      dropped += oldest.lines.length;
      if (oldest.block) gone.push(oldest.block);
    }
  }

  function addText(text) {
    if (!text) return;
    const parts = text.split('\n');
    if (parts.length > 1) {
      addLine(partial + parts[0]);
      // of a long batch only the lines that can be kept are taken
      const from = Math.max(1, parts.length - 1 - KEPT_LINES - CHUNK_LINES);
      dropped += from - 1;
      for (let i = from; i < parts.length - 1; ++i) addLine(parts[i]);
      partial = '';
    }
    partial += parts[parts.length - 1];
    while (partial.length > LINE_PIECE) {
      addLine(partial.slice(0, LINE_PIECE));
      partial = partial.slice(LINE_PIECE);
    }
    schedule();
  }

  function noticeText() {
    return dropped ? `[${dropped} earlier lines not kept]\n` : '';
  }

  function shownText() {
    return noticeText() + chunks.map((chunk) => `${chunk.lines.join('\n')}\n`).join('') + partial;
  }

  function render() {
    const started = performance.now();
    scheduled = false;
    const atEnd = element.scrollTop + element.clientHeight >= element.scrollHeight - 4;
    if (cleared) {
      element.replaceChildren(notice, tail);
      cleared = false;
    }
    for (const block of gone) block.remove();
    gone = [];
    for (const chunk of chunks) {
      if (!chunk.changed) continue;
      chunk.changed = false;
      if (!chunk.block) {
        chunk.block = document.createElement('div');
        element.insertBefore(chunk.block, tail);
      }
      chunk.block.textContent = `${chunk.lines.join('\n')}\n`;
    }
    notice.textContent = noticeText();
    tail.textContent = partial;
    if (atEnd) element.scrollTop = element.scrollHeight;
    const now = performance.now();
    nextUpdate = now + 2 * (now - started);
  }

  function schedule() {
    if (scheduled) return;
    scheduled = true;
    const wait = nextUpdate - performance.now();
    if (wait > 0) setTimeout(() => requestAnimationFrame(render), wait);
    else requestAnimationFrame(render);
  }

  return {
    // Raw output bytes of the run.
    write(bytes) { addText(decoder.decode(bytes, { stream: true })); },
    // A line the user typed, shown as a terminal echoes it.
    echo(text) { addText(decoder.decode() + text); },
    // The end of the run: an incomplete character is shown as one.
    end() { addText(decoder.decode()); },
    clear() {
      decoder = new TextDecoder('utf-8');
      chunks = [];
      lineCount = 0;
      partial = '';
      dropped = 0;
      gone = [];
      cleared = true;
      schedule();
    },
    text: shownText,
    keptLines: () => lineCount,
    dropped: () => dropped,
  };
}
