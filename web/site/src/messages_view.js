// The Messages box: standard error of the run and the page's own notes.
// A line that locates something in the script is a link: clicking it
// moves the editor's cursor there, and the editor marks its line.

import { locatedLine } from './locations.js';

export function messagesView(element, { scriptName, goTo, mark }) {
  let decoder = new TextDecoder('utf-8');
  let partial = '';

  function add(text, className, location) {
    const line = document.createElement(location ? 'a' : 'span');
    if (className) line.className = className;
    line.textContent = text + '\n';
    if (location) {
      line.href = '#';
      line.title = 'show in the editor';
      line.onclick = (event) => {
        event.preventDefault();
        goTo(location.line, location.column);
      };
    }
    element.appendChild(line);
    element.scrollTop = element.scrollHeight;
  }

  function standardErrorLine(text) {
    const location = locatedLine(text);
    const inScript = location && location.file === scriptName();
    if (inScript) mark({ ...location, text });
    add(text, location ? location.kind : 'error', inScript ? location : null);
  }

  return {
    // The page's own note; a location makes it a link and a marker.
    note(text, isError, location) {
      if (location) mark(location);
      add(text.replace(/\n$/, ''), isError ? 'error' : '', location || null);
    },
    // Bytes of a run's standard error.
    write(bytes) {
      const parts = (partial + decoder.decode(bytes, { stream: true })).split('\n');
      partial = parts.pop();
      for (const text of parts) standardErrorLine(text);
    },
    end() {
      const rest = partial + decoder.decode();
      partial = '';
      if (rest) standardErrorLine(rest);
    },
    clear() {
      decoder = new TextDecoder('utf-8');
      partial = '';
      element.textContent = '';
    },
    text: () => element.textContent,
  };
}
