// The console of the page: the run's standard output, decoded as UTF-8
// as it streams in (a character split between two batches is joined),
// kept as the last lines only (with one line saying how many earlier ones
// were dropped) and shown in one update per animation frame, however fast
// the script prints. Lines the user types are echoed here too.

const KEPT_LINES = 2000;
// A line without an end is shown in pieces of this many characters.
const LINE_PIECE = 10000;

export function consoleView(element) {
  let decoder = new TextDecoder('utf-8');
  let lines = [];
  let partial = '';
  let dropped = 0;
  let scheduled = false;

  function keepLast() {
    if (lines.length > KEPT_LINES) {
      const excess = lines.length - KEPT_LINES;
      dropped += excess;
      lines = lines.slice(excess);
    }
  }

  function addText(text) {
    if (!text) return;
    const parts = text.split('\n');
    if (parts.length === 1) {
      partial += text;
    } else {
      lines.push(partial + parts[0]);
      // of a long batch only the lines that can be kept are taken
      const from = Math.max(1, parts.length - 1 - KEPT_LINES);
      dropped += from - 1;
      for (let i = from; i < parts.length - 1; ++i) lines.push(parts[i]);
      partial = parts[parts.length - 1];
    }
    while (partial.length > LINE_PIECE) {
      lines.push(partial.slice(0, LINE_PIECE));
      partial = partial.slice(LINE_PIECE);
    }
    keepLast();
    schedule();
  }

  function shownText() {
    const head = dropped ? `[${dropped} earlier lines not kept]\n` : '';
    return head + lines.join('\n') + (lines.length ? '\n' : '') + partial;
  }

  function render() {
    scheduled = false;
    const atEnd = element.scrollTop + element.clientHeight >= element.scrollHeight - 4;
    element.textContent = shownText();
    if (atEnd) element.scrollTop = element.scrollHeight;
  }

  function schedule() {
    if (scheduled) return;
    scheduled = true;
    requestAnimationFrame(render);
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
      lines = [];
      partial = '';
      dropped = 0;
      schedule();
    },
    text: shownText,
    keptLines: () => lines.length,
    dropped: () => dropped,
  };
}
