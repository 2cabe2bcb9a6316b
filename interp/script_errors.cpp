// Script error reports. The report on the console is the interpreter's
// own two lines ("Interpreter Error on line N offset M", "Error recieved :
// MESSAGE"); standard error gets one line in the form compilers use, with
// the column of the token the error found and that token as written
// ("a.kvn:4:3: script error 8: Syntax Error or Illegal statement. (found
// WRITLN)"), and, where the program can be sure of it, a hint on a line
// of its own ("a.kvn:4:3: note: WRITLN is not a declared variable or
// routine; did you mean WRITELN?"). A hint comes from the code raising the
// error (`raise` with a note) or from what the token found is; none is
// written where it could be wrong.
#include <cstdio>

#include "interp/error_hints.h"
#include "interp/interpreter.h"
#include "interp/keywords.h"
#include "interp/word_index.h"
#include "platform/console.h"
#include "platform/exit_actions.h"

namespace kvn {
namespace {

// The errors whose found token stands where a value, a variable or a
// statement was read: a name there that is declared nowhere is the fault.
bool readsUse(int number) {
  switch (static_cast<ScriptError>(number)) {
    case ScriptError::syntaxError:
    case ScriptError::numericVariableExpected:
    case ScriptError::numericExpressionExpected:
    case ScriptError::pointerExpressionExpected:
    case ScriptError::stringExpressionExpected:
    case ScriptError::booleanExpressionExpected:
    case ScriptError::charExpressionExpected:
    case ScriptError::stringVariableExpected:
    case ScriptError::variableExpected:
    case ScriptError::booleanVariableExpected:
    case ScriptError::fileVariableExpected:
    case ScriptError::stringOrNumericExpected:
    case ScriptError::pointerVariableExpected:
      return true;
    default:
      return false;
  }
}

// What follows position `after` of `line`, blanks skipped.
std::string_view textAfter(std::string_view line, int after) {
  Interpreter::skipBlanks(line, after);
  return after > static_cast<int>(line.size()) ? std::string_view() : line.substr(static_cast<std::size_t>(after - 1));
}

}  // namespace

void Interpreter::error(std::string_view message) {
  if (errorFlag) return;
  errorFlag = true;
  if (!checkOnly) {
    char location[80];
    std::snprintf(location, sizeof location, "Interpreter Error on line %ld offset %d",
                  static_cast<long>(scanner_.lineNumber), scanner_.linePos);
    consoleWriteLine(location);
    std::string received = "Error recieved : ";
    received.append(message);
    consoleWriteLine(received);
    consoleFlush();
  }
  writeLocatedError(message);
  endProgram(100);
}

void Interpreter::errorCode(ScriptError scriptError, std::string_view text) {
  errorNumber_ = static_cast<int>(scriptError);
  error(errorMessage(scriptError, text));
}

void Interpreter::raise(ScriptError scriptError, std::string_view text, std::string_view note) {
  if (!errorFlag) errorNote_.assign(note);
  errorCode(scriptError, text);
  throw ScriptAbort{};
}

void Interpreter::raiseMessage(std::string_view message, std::string_view note) {
  if (!errorFlag) errorNote_.assign(note);
  error(message);
  throw ScriptAbort{};
}

void Interpreter::raiseAtHeaderWord(std::string_view message, std::string_view line, int wordEnd,
                                    std::string_view word) {
  if (!errorFlag) {
    const int end = std::min(wordEnd, static_cast<int>(line.size()) + 1);
    headerWord_ = FoundToken{end - static_cast<int>(word.size()), std::string()};
    if (!word.empty()) headerWord_->text.assign(line.substr(static_cast<std::size_t>(headerWord_->column - 1), word.size()));
  }
  raiseMessage(message);
}

// The located line and its note. The error's place is the token found: a
// header's word while loading, the token read last while the script's
// lines are read, the end of the script past its last line, the script's
// name alone where no line is read (a script that cannot be read).
void Interpreter::writeLocatedError(std::string_view message) {
  std::string where = scriptName;
  std::optional<FoundToken> found;
  bool atEnd = false;
  if (headerWord_) {
    found = headerWord_;
    where += ":" + std::to_string(scanner_.lineNumber) + ":" + std::to_string(found->column);
  } else if (runningScript && scanner_.lineNumber >= 1 && scanner_.lineNumber <= lineCount) {
    found = tokenEndingAt(scanner_.line, scanner_.linePos);
    const int column = found ? found->column : std::max(scanner_.linePos, 1);
    where += ":" + std::to_string(scanner_.lineNumber) + ":" + std::to_string(column);
  } else if (runningScript && lineCount >= 1 && scanner_.lineNumber > lineCount) {
    atEnd = true;
    where += ":" + std::to_string(lineCount) + ":" + std::to_string(lineText(lineCount).size() + 1);
  }
  std::string line = where + ": script error";
  if (errorNumber_ != 0) line += " " + std::to_string(errorNumber_);
  line += ": ";
  line.append(message);
  if (found && !found->text.empty()) line += " (found " + found->text + ")";
  if (atEnd) line += " (found the end of the script)";
  diagnosticWriteLine(line);
  std::string note = errorNote_;
  if (note.empty() && found && !headerWord_) note = certainNote(errorNumber_, *found);
  if (!note.empty()) diagnosticWriteLine(where + ": note: " + note);
  errorNumber_ = 0;
  errorNote_.clear();
  headerWord_.reset();
}

// The hint the token found gives for certain, if any: a word holding a
// relational character, a keyword or a routine's name where a variable is
// declared or assigned, a name declared nowhere where a use was read.
std::string Interpreter::certainNote(int number, const FoundToken& found) {
  if (found.text.empty() || upperCase(found.text) != scanner_.tokenText) return {};
  const bool keyword = keywordCode(scanner_.tokenText) >= 0;
  const bool routine = scanner_.token == tok::routineName;
  // A name being declared is followed by ":", one being assigned by ":=".
  const std::string_view after = textAfter(scanner_.line, scanner_.linePos);
  const bool declaring = number == static_cast<int>(ScriptError::endVarExpected) && after.starts_with(":") &&
                         !after.starts_with(":=");
  const bool assigning = number == static_cast<int>(ScriptError::syntaxError) && after.starts_with(":=");
  if ((keyword || routine) && (declaring || assigning)) return nameNote(found);
  if (scanner_.token != tok::unknownIdentifier || keyword) return {};
  if (holdsRelation(found.text)) {
    return found.text + " is read as one name: write blanks around =, < and > to compare";
  }
  if (!readsUse(number)) return {};
  std::string note = found.text + " is not a declared variable or routine";
  // Names of one or two letters are all one edit apart: no guess for them.
  if (found.text.size() >= 3) {
    if (const auto near = onlyWordOneEditAway(scanner_.tokenText, visibleNames())) note += "; did you mean " + *near + "?";
  }
  return note;
}

// What a keyword or a routine's name used as a variable is.
std::string Interpreter::nameNote(const FoundToken& found) {
  if (keywordCode(scanner_.tokenText) >= 0) return found.text + " is a keyword and cannot name a variable";
  if (prcTable->findByName(scanner_.tokenText) && prcTable->current().kind == RoutineKind::script) {
    return found.text + " names a routine of the script and cannot name a variable";
  }
  return found.text + " names a built-in routine and cannot name a variable";
}

// The words a name at the scan position could have meant: the keywords,
// the routines and the variables of the running routine and the globals.
std::vector<std::string> Interpreter::visibleNames() {
  std::vector<std::string> names;
  for (const Keyword& keyword : kKeywords) names.emplace_back(keyword.word);
  for (std::size_t i = 0; i < prcTable->size(); ++i) names.emplace_back(prcTable->at(i).name.view());
  VarTable& table = variables();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const VarRecord& record = table.at(i);
    if (record.level == callDepth || record.level == -1) names.emplace_back(record.name.view());
  }
  return names;
}

}  // namespace kvn
