/*
 * Looks for faults in a loaded script without running it, and turns what it finds into diagnostic
 * lines and an exit code. A checker copies the script's lines and routine names, then makes two
 * passes that add to one list of findings: the first looks at names and declaration blocks, the
 * second hands typed token lists to the statement checker. The names of all global blocks are
 * gathered before a routine is checked, because a use may come ahead of its declaration. The
 * findings are then sorted by place and moved out, so a checker serves for one run.
 */
#include "interp/script_check.h"

#include <algorithm>
#include <set>

#include "interp/body_reader.h"
#include "interp/check_scope.h"
#include "interp/error_hints.h"
#include "interp/interpreter.h"
#include "interp/keywords.h"
#include "interp/statement_check.h"
#include "interp/tokens.h"
#include "interp/type_keywords.h"
#include "platform/console.h"
#include "platform/limits.h"

namespace kvn {
namespace {

using NameSet = std::set<std::string>;

bool isColon(const BodyToken& token) { return token.text == ":"; }
bool isSemicolon(const BodyToken& token) { return token.text == ";"; }

// Reads routines and declaration blocks of one script, collecting names
// and findings.
class ScriptChecker {
 public:
  explicit ScriptChecker(Interpreter& interpreter) : interpreter_(interpreter) {
    for (std::size_t i = 0; i < interpreter.codeTable->size(); ++i) {
      lines_.emplace_back(*interpreter.codeTable->at(i).text);
    }
    // Each routine of the table goes in, of whatever kind. The names are stored as the table holds
    // them, while lookups go through nameKey, so the two forms have to agree.
    for (std::size_t i = 0; i < interpreter.prcTable->size(); ++i) {
      routines_.emplace(interpreter.prcTable->at(i).name.view());
    }
  }

  std::vector<CheckFinding> run() {
    // The order of the two tests matters: findByName makes the record it finds the current one,
    // and the kind is read from that record.
    if (!interpreter_.prcTable->findByName("MAIN") ||
        interpreter_.prcTable->current().kind != RoutineKind::script) {
      findings_.push_back({0, 0, true, "script error 1: " + errorMessage(ScriptError::procedureNotDefined, "MAIN"), {}});
    }
    // The globals first: a routine may use a global declared anywhere.
    for (const std::int32_t line : interpreter_.globalBlockLines) {
      // Where the block ends is not known here, so the range runs to the script's last line and
      // the reading stops at ENDVAR.
      readBlock(RoutineLines{"", line, static_cast<std::int32_t>(lines_.size())});
    }
    for (const RoutineLines& routine : interpreter_.routineLines) collectGlobals(routine);
    for (const RoutineLines& routine : interpreter_.routineLines) checkRoutine(routine);
    checkAllStatements();
    // The sort is stable, so findings at one line and column stay in the order they were added,
    // those of the name pass before those of the statement pass.
    std::stable_sort(findings_.begin(), findings_.end(), [](const CheckFinding& a, const CheckFinding& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return std::move(findings_);
  }

 private:
  // The routine's body: its lines after the header, up to its end line.
  static RoutineLines bodyOf(const RoutineLines& routine) {
    return RoutineLines{routine.name, routine.firstLine + 1, routine.lastLine};
  }

  // Reads every statement and every global declaration as the run would
  // (interp/statement_check.h), with the types the declarations give.
  void checkAllStatements() {
    // Works in two stages: first the tokens of all blocks and bodies are read and their
    // declarations collected, then they are checked. Checking a body as soon as it was read would
    // miss the types of globals declared further down.
    const auto shapes = routineShapes(interpreter_, lines_);
    DeclaredTypes globals;
    for (std::size_t i = 0; i < interpreter_.varTable->size(); ++i) {
      const VarRecord& variable = interpreter_.varTable->at(i);
      // Level -1 marks a global. A name maps to a set of types, so a second declaration with
      // another type adds to the first instead of replacing it.
      if (variable.level == -1) globals[std::string(variable.name.view())].insert(variable.value.type());
    }
    std::vector<std::vector<BodyToken>> blocks;
    for (const std::int32_t line : interpreter_.globalBlockLines) {
      std::vector<BodyToken> tokens = readTokens(lines_, line, static_cast<std::int32_t>(lines_.size()), false);
      const auto end = std::find_if(tokens.begin(), tokens.end(), [](const BodyToken& t) { return t.code == tok::kwEndvar; });
      // The first ENDVAR is kept as the block's last token and what follows is dropped. Without an
      // ENDVAR the block keeps its tokens to the end of the script.
      if (end != tokens.end()) tokens.erase(end + 1, tokens.end());
      collectDeclarations(tokens, nullptr, globals);
      blocks.push_back(std::move(tokens));
    }
    struct Body {
      StatementScope scope;
      std::vector<BodyToken> tokens;
    };
    std::vector<Body> bodies;
    for (const RoutineLines& routine : interpreter_.routineLines) {
      const auto shape = shapes.find(routine.name);
      // Passed over are routines whose shape is not known, those that are not script routines and
      // those with no line after the header. Shapes are found by name, so the header line is
      // compared too: of two routines with one name, only the one the shape describes is read.
      if (shape == shapes.end() || !shape->second.known || shape->second.kind != RoutineKind::script ||
          shape->second.headerLine != routine.firstLine || routine.firstLine >= routine.lastLine) {
        continue;
      }
      Body body;
      body.tokens = readTokens(lines_, routine.firstLine, routine.lastLine, true);
      const RoutineShape& header = shape->second;
      std::erase_if(body.tokens, [&header](const BodyToken& t) {
        return t.line < header.bodyLine || (t.line == header.bodyLine && t.column < header.bodyColumn);
      });
      for (const CheckedParameter& parameter : header.parameters) body.scope.locals[parameter.name].insert(parameter.type);
      // Names from the routine's own GLOBAL blocks can land in the shared map, which is why no
      // body is checked inside this loop.
      collectDeclarations(body.tokens, &body.scope.locals, globals);
      body.scope.routineName = routine.name;
      body.scope.resultType = header.result;
      bodies.push_back(std::move(body));
    }
    StatementScope globalScope;
    globalScope.routines = &shapes;
    globalScope.globals = &globals;
    for (const std::vector<BodyToken>& block : blocks) checkGlobalBlock(block, globalScope, findings_);
    for (Body& body : bodies) {
      // The scopes point to the shapes and globals held by this function, so a scope must not be
      // kept after it returns.
      body.scope.routines = &shapes;
      body.scope.globals = &globals;
      checkStatements(body.tokens, body.scope, findings_);
    }
  }

  // The names of the GLOBAL blocks inside a routine.
  void collectGlobals(const RoutineLines& routine) {
    // Gathers names only and reports nothing: readBlocksOf reads the same blocks again for their
    // faults, and checkRoutine reports a scan failure.
    if (routine.firstLine >= routine.lastLine) return;
    BodyReader reader(lines_, bodyOf(routine));
    BodyToken token;
    bool inGlobal = false;
    std::string previous;
    while (reader.next(token)) {
      if (token.code == tok::kwGlobal) inGlobal = true;
      if (token.code == tok::kwEndvar) inGlobal = false;
      if (inGlobal && isColon(token) && !previous.empty()) globals_.insert(previous);
      // Only a word that is not a keyword is remembered, and only until the next token, so a colon
      // counts as declaring the word directly before it.
      previous = token.isWord && token.code < 0 ? nameKey(token.word) : std::string();
    }
  }

  // The parameters: the words followed by ":" on the header line.
  NameSet parametersOf(const RoutineLines& routine) {
    NameSet names;
    // First and last line are the same, which keeps the reader on the header line. A colon after a
    // closing parenthesis adds no name, since `previous` is empty there.
    BodyReader reader(lines_, RoutineLines{routine.name, routine.firstLine, routine.firstLine});
    BodyToken token;
    std::string previous;
    while (reader.next(token)) {
      if (isColon(token) && !previous.empty()) names.insert(previous);
      previous = token.isWord && token.code < 0 ? nameKey(token.word) : std::string();
    }
    return names;
  }

  void checkRoutine(const RoutineLines& routine) {
    if (routine.firstLine >= routine.lastLine) return;
    NameSet locals = parametersOf(routine);
    // The declarations first, wherever they stand: a name is declared by
    // its routine if any VAR block of it declares it.
    readBlocksOf(routine, locals);
    BodyReader reader(lines_, bodyOf(routine));
    BodyToken token;
    NameSet warned;
    int depth = 0;  // inside a declaration block
    while (reader.next(token)) {
      // Only an ENDPROC on the routine's last line ends the reading; one on an earlier line is
      // passed like other keywords.
      if (token.code == tok::kwEndproc && token.line == routine.lastLine) break;
      if (token.code == tok::kwLocal || token.code == tok::kwGlobal) ++depth;
      if (token.code == tok::kwEndvar && depth > 0) --depth;
      // Words inside declaration blocks are skipped, as readBlocksOf has already dealt with them;
      // here only uses count.
      if (depth > 0 || !token.isWord) continue;
      if (token.code >= 0) {
        // A keyword needs no declaration and is reported only when an assignment follows it.
        if (reader.rest().starts_with(":=")) {
          warn(token, std::string(token.text) + " is a keyword and cannot name a variable", {});
        }
        continue;
      }
      if (routines_.contains(nameKey(token.word)) || locals.contains(nameKey(token.word)) || globals_.contains(nameKey(token.word))) continue;
      // An undeclared name is reported once per routine, at its first use: three uses of one
      // misspelt name give one warning, and another routine using it gives its own.
      if (!warned.insert(nameKey(token.word)).second) continue;
      warn(token, std::string(token.text) + " is not declared in " + routine.name + " or as a global",
           undeclaredNote(token, locals));
    }
    if (reader.failure()) scanError(reader);
  }

  // Reads every declaration block of the routine for its names and its
  // faults.
  void readBlocksOf(const RoutineLines& routine, NameSet& locals) {
    // The reader is passed on to readBlockAfter, which leaves it behind the block's ENDVAR, so
    // this loop goes on with the statements after it. A scan failure is left for checkRoutine to
    // report, or it would be listed twice.
    BodyReader reader(lines_, bodyOf(routine));
    BodyToken token;
    while (reader.next(token)) {
      if (token.code == tok::kwEndproc && token.line == routine.lastLine) break;
      if (token.code != tok::kwLocal && token.code != tok::kwGlobal) continue;
      readBlockAfter(reader, token.code == tok::kwGlobal ? globals_ : locals);
    }
  }

  // A block of declarations starting on `lines.firstLine` (a global block
  // outside the routines).
  void readBlock(const RoutineLines& lines) {
    BodyReader reader(lines_, lines);
    BodyToken token;
    // The first token is the word that opens the block; it is read past, as readBlockAfter starts
    // with the first name.
    if (reader.next(token)) readBlockAfter(reader, globals_);
    if (reader.failure()) scanError(reader);
  }

  // Reads declarations `name : TYPE [= value] [;]` up to ENDVAR as the run
  // reads them, until a fault or an initial value, whose extent only
  // reading its expression tells; from there on only names followed by
  // ":" are collected.
  void readBlockAfter(BodyReader& reader, NameSet& names) {
    // `a : INTEGER; b : WORD = 5; c : BYTE ENDVAR` goes name, colon, type, afterType and back to
    // name for b; the "=" then switches to loose, where c is still found by its colon. Loose is
    // never left and raises no error, so one call reports at most one fault, and a single slip
    // does not set off a row of others.
    enum class Expecting { name, colon, type, afterType, loose } expecting = Expecting::name;
    BodyToken token;
    std::string previous;
    while (reader.next(token)) {
      if (token.code == tok::kwEndvar && expecting != Expecting::colon && expecting != Expecting::type) return;
      switch (expecting) {
        case Expecting::name:
          if (token.isWord && token.code < 0 && !routines_.contains(nameKey(token.word))) {
            names.insert(nameKey(token.word));
            expecting = Expecting::colon;
          } else {
            // The note is given only when a colon follows, for then the word was clearly meant as
            // a variable's name.
            const bool keywordName = isColonNext(reader);
            scriptError(token, ScriptError::endVarExpected, {},
                        keywordName && token.isWord ? nameNote(token) : std::string());
            expecting = Expecting::loose;
          }
          break;
        case Expecting::colon:
          if (isColon(token)) {
            expecting = Expecting::type;
          } else {
            scriptError(token, ScriptError::tokenExpected, ":", {});
            expecting = Expecting::loose;
          }
          break;
        case Expecting::type:
          if (token.code == tok::kwArray) {
            // ARRAY is left to be read as the next name.
            scriptError(token, ScriptError::endVarExpected, {}, {});
            expecting = Expecting::loose;
          } else if (typeOfKeyword(token.code) == ValueType::none) {
            scriptError(token, ScriptError::unknownType, {}, {});
            expecting = Expecting::loose;
          } else {
            expecting = Expecting::afterType;
          }
          break;
        case Expecting::afterType:
          if (token.text == "=") {
            expecting = Expecting::loose;
          } else if (isSemicolon(token)) {
            // The semicolon is optional: after it a name is awaited, while a name that comes
            // without one is taken by the next branch and goes straight on to its colon.
            expecting = Expecting::name;
          } else if (token.isWord && token.code < 0 && !routines_.contains(nameKey(token.word))) {
            names.insert(nameKey(token.word));
            expecting = Expecting::colon;
          } else {
            scriptError(token, ScriptError::endVarExpected, {}, isColonNext(reader) ? nameNote(token) : std::string());
            expecting = Expecting::loose;
          }
          break;
        case Expecting::loose:
          if (token.code == tok::kwEndvar) return;
          if (isColon(token) && !previous.empty()) names.insert(previous);
          break;
      }
      // Kept up in every state, so that loose can use the word that caused the fault. In `a b :
      // INTEGER`, b is reported where a colon was expected, yet the colon after it still declares
      // b, and its uses bring no further warnings.
      previous = token.isWord && token.code < 0 ? nameKey(token.word) : std::string();
    }
  }

  // `:=` is ruled out because it assigns, and a note about declaring would then mislead.
  static bool isColonNext(const BodyReader& reader) {
    const std::string_view rest = reader.rest();
    return rest.starts_with(":") && !rest.starts_with(":=");
  }

  std::string nameNote(const BodyToken& token) const {
    if (token.code >= 0) return std::string(token.text) + " is a keyword and cannot name a variable";
    if (routines_.contains(nameKey(token.word))) return std::string(token.text) + " names a routine and cannot name a variable";
    return {};
  }

  std::string undeclaredNote(const BodyToken& token, const NameSet& locals) const {
    // Tested first: a word such as `a=b` was read as a single name, so the missing blanks explain
    // it better than a similar spelling would.
    if (holdsRelation(token.text)) {
      return std::string(token.text) + " is read as one name: write blanks around =, < and > to compare";
    }
    // Words of one or two letters are one edit away from too many others for a guess to be worth
    // giving.
    if (token.text.size() < 3) return {};
    std::vector<std::string> candidates;
    for (const Keyword& keyword : kKeywords) candidates.emplace_back(keyword.word);
    // The candidates are the names checkRoutine accepts plus the keywords, so a hint does not
    // propose a name that would itself be reported as undeclared.
    candidates.insert(candidates.end(), routines_.begin(), routines_.end());
    candidates.insert(candidates.end(), locals.begin(), locals.end());
    candidates.insert(candidates.end(), globals_.begin(), globals_.end());
    if (const auto near = onlyWordOneEditAway(token.word, candidates)) return "did you mean " + *near + "?";
    return {};
  }

  void scriptError(const BodyToken& token, ScriptError error, std::string_view text, std::string note) {
    std::string line = "script error " + std::to_string(static_cast<int>(error)) + ": " + errorMessage(error, text);
    // A token without text, as a failed scan may leave, gets no "found" part.
    if (!token.text.empty()) line += " (found " + std::string(token.text) + ")";
    findings_.push_back({token.line, token.column, true, std::move(line), std::move(note)});
  }

  void scanError(const BodyReader& reader) {
    if (const auto error = reader.failure()) scriptError(reader.failedAt(), *error, {}, {});
  }

  // Warnings carry `error` false, which is what keeps the exit code at 1 instead of 100.
  void warn(const BodyToken& token, std::string text, std::string note) {
    findings_.push_back({token.line, token.column, false, "warning: " + text, std::move(note)});
  }

  Interpreter& interpreter_;
  // Lines are numbered from the script's start, and the size of this list doubles as the number of
  // the last line.
  std::vector<std::string> lines_;
  NameSet routines_;
  // Filled from the blocks outside routines, then by collectGlobals, before checkRoutine looks up
  // its first name.
  NameSet globals_;
  std::vector<CheckFinding> findings_;
};

}  // namespace

std::vector<CheckFinding> checkScript(Interpreter& interpreter) { return ScriptChecker(interpreter).run(); }

int reportFindings(const Interpreter& interpreter, const std::vector<CheckFinding>& findings) {
  int code = interpreter.loadWarningCount > 0 ? 1 : 0;
  for (const CheckFinding& finding : findings) {
    std::string where = interpreter.scriptName;
    if (finding.line > 0) where += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
    diagnosticWriteLine(where + ": " + finding.text);
    if (!finding.note.empty()) diagnosticWriteLine(where + ": note: " + finding.note);
    // An error sets 100 and later findings cannot lower it, since a warning changes only a code of
    // 0: warning, error, warning gives 1, 100, 100.
    if (finding.error) code = 100;
    if (code == 0) code = 1;
  }
  return code;
}

}  // namespace kvn
