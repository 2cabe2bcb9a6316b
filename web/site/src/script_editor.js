// The script editor: CodeMirror with line numbers, the language's
// highlighting (keywords, strings, { } remarks, numbers), Tab indenting,
// Ctrl+Enter (Cmd+Enter) to run, and a marker on each line a report
// points at, cleared when the text changes or a run starts.

import { EditorState, StateEffect, StateField } from '@codemirror/state';
import { EditorView, Decoration, keymap, lineNumbers, highlightActiveLine, drawSelection } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { StreamLanguage, syntaxHighlighting, defaultHighlightStyle, indentUnit } from '@codemirror/language';

const KEYWORDS = new Set(('AND ARRAY BEGIN BOOLEAN BYTE CASE CDECL CHAR CONTINUE DOWNTO ELSE ENDCASE ENDFOR ENDFUNC ' +
  'ENDIF ENDPROC ENDROUTINE ENDSWITCH ENDVAR ENDWHILE EXTERNAL FALSE FOR FUNCTION GLOBAL IF INTEGER LOCAL LONGINT ' +
  'MODULE NIL NOT OF OR PASCAL PCHAR POINTER POWER PROCEDURE READ READLN REAL REPEAT RETURN ROUTINE STEP STRING ' +
  'SWITCH TEXT THEN TO TRUE UNTIL VAR WEND WHILE WORD WRITE WRITELN XOR').split(' '));

// The language's words, read a token at a time; a remark may span lines.
const scriptLanguage = StreamLanguage.define({
  startState: () => ({ inRemark: false }),
  token(stream, state) {
    if (state.inRemark) {
      if (stream.skipTo('}')) {
        stream.next();
        state.inRemark = false;
      } else {
        stream.skipToEnd();
      }
      return 'comment';
    }
    if (stream.eatSpace()) return null;
    if (stream.eat('{')) {
      state.inRemark = true;
      return 'comment';
    }
    if (stream.match(/^"[^"]*"?/) || stream.match(/^'[^']*'?/)) return 'string';
    if (stream.match(/^\d+(\.\d+)?([eE][-+]?\d+)?/) || stream.match(/^\$[0-9a-fA-F]+/)) return 'number';
    if (stream.match(/^[A-Za-z_][A-Za-z0-9_]*/)) {
      return KEYWORDS.has(stream.current().toUpperCase()) ? 'keyword' : 'variableName';
    }
    stream.next();
    return null;
  },
  languageData: { commentTokens: { block: { open: '{', close: '}' } } },
});

const setMarks = StateEffect.define();

// The marked lines: {line, kind, text} each, as line decorations.
const marks = StateField.define({
  create: () => Decoration.none,
  update(value, transaction) {
    value = transaction.docChanged ? Decoration.none : value;
    for (const effect of transaction.effects) {
      if (!effect.is(setMarks)) continue;
      const doc = transaction.state.doc;
      const ranges = effect.value
        .filter((mark) => mark.line >= 1 && mark.line <= doc.lines)
        .sort((a, b) => a.line - b.line)
        .map((mark) => Decoration.line({ class: `cm-marked cm-marked-${mark.kind}`, attributes: { title: mark.text || '' } })
          .range(doc.line(mark.line).from));
      value = Decoration.set(ranges, true);
    }
    return value;
  },
  provide: (field) => EditorView.decorations.from(field),
});

export function scriptEditor(parent, { run, changed }) {
  let marked = [];
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: '',
      extensions: [
        lineNumbers(),
        history(),
        drawSelection(),
        highlightActiveLine(),
        indentUnit.of('  '),
        scriptLanguage,
        syntaxHighlighting(defaultHighlightStyle),
        marks,
        keymap.of([{ key: 'Mod-Enter', run: () => { run(); return true; } }, indentWithTab, ...defaultKeymap, ...historyKeymap]),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) {
            marked = [];
            changed();
          }
        }),
      ],
    }),
  });

  return {
    view,
    text: () => view.state.doc.toString(),
    // Replaces the whole text; the replacement can be undone.
    setText(text) {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
    },
    // Marks the line of a report ({line, kind, text}).
    mark(location) {
      marked.push(location);
      view.dispatch({ effects: setMarks.of(marked) });
    },
    clearMarks() {
      marked = [];
      view.dispatch({ effects: setMarks.of(marked) });
    },
    marks: () => marked.slice(),
    markedLines() {
      return [...parent.querySelectorAll('.cm-marked')].map((element) => view.state.doc.lineAt(view.posAtDOM(element)).number);
    },
    // Puts the cursor at line and column (1-based) and shows it.
    goTo(line, column) {
      const doc = view.state.doc;
      const target = doc.line(Math.max(1, Math.min(line, doc.lines)));
      const at = Math.min(target.from + Math.max(0, column - 1), target.to);
      view.dispatch({ selection: { anchor: at }, scrollIntoView: true });
      view.focus();
    },
    cursor() {
      const head = view.state.selection.main.head;
      const line = view.state.doc.lineAt(head);
      return { line: line.number, column: head - line.from + 1 };
    },
    focus: () => view.focus(),
  };
}
