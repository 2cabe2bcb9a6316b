// Where the programs' reports point: the located lines kavrin writes to
// standard error (run-time errors, script errors and their notes, load
// warnings) and, from a kavrin that does not locate script errors on
// standard error, the script error report of its standard output.

const LOCATED = /^(.+?):(\d+):(\d+): (run-time error \d+|script error \d+|note|warning)\b/;
const LINE_ONLY = /^(.+?):(\d+): (warning)\b/;
const REPORT = /Interpreter Error on line (\d+) offset (\d+)/;

// {file, line, column (1 when not given), kind: 'error' | 'note' | 'warning'}
// of one line of standard error, or null.
export function locatedLine(text) {
  let found = LOCATED.exec(text);
  if (found) {
    return { file: found[1], line: Number(found[2]), column: Number(found[3]), kind: kindOf(found[4]) };
  }
  found = LINE_ONLY.exec(text);
  if (found) return { file: found[1], line: Number(found[2]), column: 1, kind: 'warning' };
  return null;
}

function kindOf(word) {
  if (word === 'note') return 'note';
  if (word === 'warning') return 'warning';
  return 'error';
}

// The line of the script error report in console output, or null.
export function reportedScriptError(consoleText) {
  const found = REPORT.exec(consoleText);
  return found ? { line: Number(found[1]), column: 1, kind: 'error' } : null;
}
