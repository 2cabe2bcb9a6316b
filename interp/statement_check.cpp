/*
 * Reads tokens by recursive descent without running them and appends a finding where a run would
 * stop with a script error. The first token of a statement picks a reader, which descends through
 * calls and expressions and takes tokens with one token of lookahead. Two exceptions end a
 * statement early: Stopped after a finding was recorded, Unsure when nothing certain can be said.
 * Either way reading resumes at a later token that plausibly begins a statement, so one fault does
 * not hide the next. The readers share the cursor, the token read last, the nesting depth and the
 * stack of open SWITCH statements.
 */
#include "interp/statement_check.h"

#include <algorithm>
#include <optional>

#include "interp/error_messages.h"
#include "interp/expression_starts.h"
#include "interp/lexical_items.h"
#include "interp/tokens.h"
#include "interp/type_keywords.h"
#include "interp/value_reading.h"
#include "lang/number_text.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

// The statement cannot be read for certain; nothing is reported.
struct Unsure {};
// A script error was recorded: a run reading the statement stops there.
struct Stopped {};

// The expressions nest no deeper than this; deeper ones are left unread.
constexpr int kMaxNesting = 2000;

// A token as the run's scanner classifies it: its code (any variable is
// `localVariable`), a variable's type, a routine's shape.
struct Classified {
  int code = -1;
  ValueType type = ValueType::none;
  // Set only with the code routineName; it points into the scope's routine map, so that map must
  // outlive the reader.
  const RoutineShape* routine = nullptr;
  bool uncertain = false;  // a variable of more than one declared type
};

bool isVariable(const Classified& c) { return c.code == tok::localVariable; }

// The keywords a statement begins with, where the reading goes on after
// a statement left unread.
bool beginsStatement(int code) {
  switch (code) {
    case tok::kwIf: case tok::kwElse: case tok::kwEndif: case tok::kwWhile: case tok::kwWend:
    case tok::kwFor: case tok::kwEndfor: case tok::kwRepeat: case tok::kwUntil: case tok::kwContinue:
    case tok::kwSwitch: case tok::kwCase: case tok::kwEndcase: case tok::kwEndswitch: case tok::kwLocal:
    case tok::kwGlobal: case tok::kwWrite: case tok::kwWriteln: case tok::kwRead: case tok::kwReadln:
    case tok::kwReturn: case tok::kwEndproc:
      return true;
    default:
      return false;
  }
}

// Whether a line ending in the token goes on with an expression on the
// next line.
bool continuesExpression(const BodyToken& last) {
  // A plain name at the end of a line (a negative code) counts as going on, so a routine name
  // opening the next line is not taken for a new call after it.
  if (last.isWord) {
    return last.code == tok::kwAnd || last.code == tok::kwOr || last.code == tok::kwXor || last.code == tok::kwNot ||
           last.code == tok::kwPower || last.code < 0;
  }
  // What is not listed counts as going on, a number included. The cost is a statement left unread,
  // while a wrong restart could report an error inside an expression that is fine.
  return !(last.text == ")" || last.text == ";" || last.text == "]" || last.text.starts_with('"') ||
           last.text.starts_with('\''));
}

// Holds only references to the tokens, the scope and the findings, so all three must outlive it.
// The cursor moves forward only; a reader serves for one pass.
class StatementReader {
 public:
  StatementReader(std::span<const BodyToken> tokens, const StatementScope& scope, std::vector<CheckFinding>& findings)
      : tokens_(tokens), scope_(scope), findings_(findings) {}

  // Each turn moves the cursor: a statement that completes has read its first token, and one that
  // throws is followed by resync, which goes at least one token past the start. Without that, a
  // statement refused before its first token is read would loop forever.
  void statements() {
    while (at_ < tokens_.size()) {
      const std::size_t start = at_;
      try {
        const int keyword = tokens_[at_].code;
        statement();
        // Runs only when the statement was read whole. A RETURN whose expression fails goes
        // through resync instead.
        if (keyword == tok::kwReturn || keyword == tok::kwContinue || keyword == tok::kwEndproc) passUnreached();
      } catch (const Unsure&) {
        resync(start);
      } catch (const Stopped&) {
        resync(start);
      }
    }
  }

  // There is no resync here: the first fault ends the reading of the block. An empty token list
  // ends in Unsure and is swallowed too.
  void globalBlock() {
    try {
      const Classified first = next(true);
      if (first.code == tok::kwGlobal || first.code == tok::kwLocal) declarations();
    } catch (const Unsure&) {
    } catch (const Stopped&) {
    }
  }

 private:
  // ---- tokens ----

  Classified classify(const BodyToken& token) const {
    Classified c;
    if (token.isWord) {
      // The order decides what a name means: a keyword first, then a routine, then a variable. A
      // variable that shares a routine's name is therefore classified as the routine.
      if (token.code >= 0) {
        c.code = token.code;
        return c;
      }
      const std::string key = nameKey(token.word);
      if (const auto routine = scope_.routines->find(key); routine != scope_.routines->end()) {
        c.code = tok::routineName;
        c.routine = &routine->second;
        return c;
      }
      // Local and global declarations of the name are merged. A local INTEGER and a global STRING
      // give two types and an uncertain variable; INTEGER in both places collapses to one type in
      // the set and stays certain.
      std::set<ValueType> types;
      if (const auto local = scope_.locals.find(key); local != scope_.locals.end()) types = local->second;
      if (const auto global = scope_.globals->find(key); global != scope_.globals->end()) {
        types.insert(global->second.begin(), global->second.end());
      }
      if (types.empty()) {
        c.code = tok::unknownIdentifier;
        return c;
      }
      c.code = tok::localVariable;
      c.type = *types.begin();
      c.uncertain = types.size() > 1;
      return c;
    }
    const char first = token.text.empty() ? ' ' : token.text.front();
    if (first == '"' || first == '\'') {
      c.code = tok::stringLiteral;
    } else if (lexical::isDigit(first)) {
      // A number gets this code even when it has a fraction; numericPrimary checks the text
      // itself.
      c.code = tok::integerLiteral;
    } else if (lexical::startsOperator(first)) {
      int pos = 1;
      c.code = lexical::readOperator(token.text, pos);
    } else {
      c.code = lexical::singleCharacterToken(first);
    }
    return c;
  }

  // The next token, not read; a name declared nowhere or of an uncertain
  // type leaves the statement unread unless `raw`.
  Classified peek(bool raw = false) const {
    // Running out of tokens is no finding. When a body ends in X := 1, the look for a further
    // operator throws here, after the whole expression has been checked.
    if (at_ >= tokens_.size()) throw Unsure{};
    const Classified c = classify(tokens_[at_]);
    // This holds for optional tokens as well: if the line after X := 1 starts with an undeclared
    // name, looking for a plus sign ends the statement as Unsure. The assignment has been checked
    // by then, and resync takes over at that name.
    if (!raw && (c.code == tok::unknownIdentifier || c.uncertain)) throw Unsure{};
    return c;
  }

  Classified next(bool raw = false) {
    const Classified c = peek(raw);
    // peek throws before this line, so a refused token leaves both the cursor and last_ as they
    // were.
    last_ = &tokens_[at_++];
    return c;
  }

  bool peekIs(int code) { return peek().code == code; }

  // What the run raises, at the token read last.
  [[noreturn]] void fail(ScriptError error, std::string_view text = {}) {
    const BodyToken& found = last_ != nullptr ? *last_ : tokens_[std::min(at_, tokens_.size() - 1)];
    std::string line = "script error " + std::to_string(static_cast<int>(error)) + ": " + errorMessage(error, text);
    if (!found.text.empty()) line += " (found " + std::string(found.text) + ")";
    findings_.push_back({found.line, found.column, true, std::move(line), {}});
    throw Stopped{};
  }

  // The token is consumed even when it does not match, so the finding names what stands in place
  // of the expected one.
  void expect(int code, std::string_view text) {
    if (next().code != code) fail(ScriptError::tokenExpected, text);
  }

  // Looks at the stored code rather than calling peek, so the end of the tokens or an undeclared
  // name is not Unsure here. IF N = 1 THEN followed by an undeclared name still completes.
  void acceptKeyword(int code) {
    if (at_ < tokens_.size() && tokens_[at_].code == code) next();
  }

  void optionalSemicolon() {
    if (peekIs(tok::semicolon)) next();
  }

  // Goes on at the first line after the statement that begins with a
  // statement's keyword or an assignment to a variable.
  void resync(std::size_t start) {
    // Starting past the first token guarantees progress and also makes the look back at i - 1
    // valid.
    std::size_t i = std::max(at_, start + 1);
    for (; i < tokens_.size(); ++i) {
      if (tokens_[i].line != tokens_[i - 1].line) {
        // The loop breaks before passed is called: a SWITCH found here is pushed by
        // switchStatement when it is read, and counting it here too would leave one entry too
        // many.
        if (beginsStatement(tokens_[i].code)) break;
        const Classified c = classify(tokens_[i]);
        if (isVariable(c) && i + 1 < tokens_.size() && tokens_[i + 1].text == ":=") break;
        // A routine name may also be an operand of an expression carried over from the line
        // before, hence the look at that line's last token.
        if (c.code == tok::routineName && !continuesExpression(tokens_[i - 1])) break;
      }
      passed(tokens_[i].code);
    }
    at_ = i;
  }

  // After a statement that leaves (RETURN, CONTINUE, a routine end), the
  // run reads on only where a branch or loop passed over lands: after
  // ELSE, ENDIF, CASE, ENDCASE, ENDSWITCH, WEND, ENDFOR, at UNTIL.
  void passUnreached() {
    for (; at_ < tokens_.size(); ++at_) {
      const int code = tokens_[at_].code;
      if (code == tok::kwElse || code == tok::kwEndif || code == tok::kwCase || code == tok::kwEndcase ||
          code == tok::kwEndswitch || code == tok::kwWend || code == tok::kwEndfor || code == tok::kwUntil ||
          code == tok::kwEndproc) {
        // The keyword is left unread for statement, which keeps the SWITCH stack right: an
        // ENDSWITCH is popped there and not here as well.
        return;
      }
      passed(code);
    }
  }

  // A SWITCH passed over unread opens cases that cannot be read.
  void passed(int code) {
    // The new entry is an empty optional, not false. After RETURN 1, a skipped SWITCH N pushes it,
    // the pass stops at the following CASE, and caseLabel gives up on the label instead of
    // guessing its type.
    if (code == tok::kwSwitch) switches_.emplace_back();
    if (code == tok::kwEndswitch && !switches_.empty()) switches_.pop_back();
  }

  // Counts recursion for as long as the guard lives, and unwinding by an exception restores the
  // count as well. It keeps deeply nested input from exhausting the stack.
  struct Nesting {
    explicit Nesting(int& depth) : depth_(depth) {
      if (++depth_ > kMaxNesting) {
        // A destructor does not run for an object whose constructor throws, so the step is undone
        // by hand: at depth 2000 the count goes to 2001, back to 2000, and the outer guards bring
        // it to 0.
        --depth_;
        throw Unsure{};
      }
    }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    int& depth_;
  };

  // ---- statements ----

  void statement() {
    // A keyword assigned to is the warning of a keyword used as a name.
    if (tokens_[at_].isWord && tokens_[at_].code >= 0 && at_ + 1 < tokens_.size() && tokens_[at_ + 1].text == ":=") {
      throw Unsure{};
    }
    // A statement that opens with an undeclared name is Unsure here and never reaches the syntax
    // error below.
    const Classified first = next();
    switch (first.code) {
      // These read nothing more. Blocks are not nested in the reader: the statements after ELSE or
      // REPEAT are read by the loop in statements like any others.
      case tok::semicolon:
      case tok::kwElse:
      case tok::kwEndif:
      case tok::kwEndcase:
      case tok::kwWend:
      case tok::kwEndfor:
      case tok::kwRepeat:
      case tok::kwContinue:
      case tok::kwEndproc:
        return;
      case tok::kwIf:
        booleanExpression();
        acceptKeyword(tok::kwThen);
        acceptKeyword(tok::kwBegin);
        return;
      case tok::kwWhile:
      case tok::kwUntil:
        booleanExpression();
        return;
      case tok::kwFor: forStatement(); return;
      case tok::kwSwitch: switchStatement(); return;
      case tok::kwCase: caseLabel(); return;
      case tok::kwEndswitch:
        if (switches_.empty()) throw Unsure{};
        switches_.pop_back();
        return;
      case tok::localVariable:
        expect(tok::assign, ":=");
        store(first.type);
        optionalSemicolon();
        return;
      case tok::kwGlobal:
      case tok::kwLocal: declarations(); return;
      case tok::kwWrite: writeStatement(); return;
      case tok::kwWriteln:
        if (peekIs(tok::semicolon)) {
          next();
          return;
        }
        writeStatement();
        return;
      case tok::kwRead: readStatement(); return;
      case tok::kwReadln: readlnStatement(); return;
      case tok::routineName:
        // Inside its own body, a routine's name followed by := sets the result and is read by the
        // result type. Without the := it is a call to itself.
        if (first.routine->name == scope_.routineName && peekIs(tok::assign)) {
          next();
          store(scope_.resultType);
          optionalSemicolon();
        } else {
          invoke(*first.routine);
        }
        return;
      // With a result type of none or TEXT, store reads nothing, and whatever follows is skipped
      // as unreached.
      case tok::kwReturn: store(scope_.resultType); return;
      default: fail(ScriptError::syntaxError);
    }
  }

  void forStatement() {
    const Classified variable = next();
    if (!isVariable(variable)) fail(ScriptError::variableExpected);
    if (!isNumericKind(variable.type)) fail(ScriptError::numericVariableExpected);
    expect(tok::assign, ":=");
    numericExpression();
    // Read before it is tested, so the finding names the word found in place of TO or DOWNTO.
    const int direction = next().code;
    if (direction != tok::kwTo && direction != tok::kwDownto) fail(ScriptError::toOrDowntoExpected);
    numericExpression();
    if (peekIs(tok::kwStep)) {
      next();
      numericExpression();
    }
  }

  // SWITCH reads its selector and its first CASE (or ELSE, or the ENDCASE
  // of no case); the other CASE lines are read as they come.
  void switchStatement() {
    // Pushed before the selector is read. If the selector throws, the entry stays empty: its CASE
    // labels are left unread, and the matching ENDSWITCH still pops the right entry.
    switches_.emplace_back();
    bool numeric = false;
    if (startsNumeric()) {
      numeric = true;
      numericExpression();
    } else if (startsString()) {
      stringExpression();
    } else {
      fail(ScriptError::stringOrNumericExpected);
    }
    switches_.back() = numeric;
    if (peekIs(tok::kwOf)) next();
    const int first = peek().code;
    // Only peeked at, because statement reads the CASE as a statement of its own and hands the
    // label to caseLabel.
    if (first == tok::kwCase || first == tok::kwElse || first == tok::kwEndcase) return;
    next();
    fail(ScriptError::tokenExpected, "CASE");
  }

  void caseLabel() {
    // The second test asks whether the optional holds a value, not whether the selector is a
    // number; the line below reads the bool inside it.
    if (switches_.empty() || !switches_.back()) throw Unsure{};
    if (*switches_.back()) {
      numericExpression();
    } else {
      stringExpression();
    }
    expect(tok::colon, ":");
  }

  // A declaration block as the run reads it. Up to the first initial
  // value its faults are the declaration check's (script_check.cpp).
  void declarations() {
    // Turns true at the first initial value and stays so for the rest of the block. Before that a
    // fault is Unsure, which avoids reporting the same fault twice.
    bool reporting = false;
    auto fault = [&](ScriptError error, std::string_view text = {}) {
      if (!reporting) throw Unsure{};
      fail(error, text);
    };
    // Tokens of the declarations are read raw, since a name being declared may be unknown or have
    // several types, and a plain peek would throw on it.
    while (peek(true).code != tok::kwEndvar) {
      const Classified name = next(true);
      if (!isVariable(name) && name.code != tok::unknownIdentifier) fault(ScriptError::endVarExpected);
      if (next(true).code != tok::colon) fault(ScriptError::tokenExpected, ":");
      // ARRAY is left unread, so the next turn takes it for a name and faults with endVarExpected:
      // silently before the first initial value, as a finding after it.
      if (peek(true).code == tok::kwArray) continue;
      const ValueType type = typeOfKeyword(next(true).code);
      if (type == ValueType::none) fault(ScriptError::unknownType);
      if (peek(true).code == tok::equal) {
        next(true);
        reporting = true;
        // store reads nothing for TEXT, so its initial value has to be read here.
        if (type == ValueType::text) {
          stringExpression();
        } else {
          store(type);
        }
      }
      if (peek(true).code == tok::semicolon) next(true);
    }
    next(true);
  }

  bool isFileVariable() {
    const Classified c = peek();
    return isVariable(c) && isFileKind(c.type);
  }

  Classified expectVariable() {
    const Classified c = next();
    if (!isVariable(c)) fail(ScriptError::variableExpected);
    return c;
  }

  void writeStatement() {
    expect(tok::openParen, "(");
    // The comma after the file is left to the loop. In WRITE(F, N) the first turn finds no value,
    // takes only the comma, and the second turn reads N. An empty WRITE() passes the same way.
    if (isFileVariable()) next();
    do {
      if (startsNumeric()) {
        numericExpression();
        width();
      } else if (startsString()) {
        stringExpression();
        width();
      } else if (startsExpression()) {
        // Reached by something that begins an expression but is neither number nor string, such as
        // a boolean variable.
        fail(ScriptError::stringExpressionExpected);
      }
      if (peekIs(tok::comma)) next();
    } while (startsExpression());
    expect(tok::closeParen, ")");
    optionalSemicolon();
  }

  void width() {
    if (!peekIs(tok::colon)) return;
    next();
    numericExpression();
  }

  void readable(const Classified& variable) {
    if (!readsValue(variable.type)) fail(ScriptError::unreadableType);
  }

  void readStatement() {
    expect(tok::openParen, "(");
    // READ takes a single item, either a file variable alone or one variable of a readable type.
    // READLN can take a file and then a variable.
    if (!isFileVariable()) readable(expectVariable());
    expect(tok::closeParen, ")");
    optionalSemicolon();
  }

  void readlnStatement() {
    expect(tok::openParen, "(");
    if (isFileVariable()) {
      next();
      if (peekIs(tok::comma)) next();
    }
    readable(expectVariable());
    expect(tok::closeParen, ")");
    optionalSemicolon();
  }

  // ---- calls ----

  void invoke(const RoutineShape& routine) {
    if (!routine.known) throw Unsure{};
    const Nesting nesting(depth_);
    const bool fileProcedure = routine.kind == RoutineKind::fileProcedure;
    // File procedures are recognised by kind because their arguments follow from their name, not
    // from the parameter list. A routine of another kind with no parameters is called without
    // parentheses.
    const bool hasArguments = !routine.parameters.empty() || fileProcedure;
    if (hasArguments) expect(tok::openParen, "(");
    if (fileProcedure) {
      fileProcedureArguments(routine.name);
    } else {
      // The parameters drive the loop, and commas are optional. With two numeric parameters, F(1)
      // fails at the closing parenthesis, read as the second number; with one, F(1, 2) takes the
      // comma and then fails at 2, where the parenthesis is expected.
      for (const CheckedParameter& parameter : routine.parameters) {
        argument(parameter, routine.kind == RoutineKind::script);
        if (peekIs(tok::comma)) next();
      }
    }
    if (hasArguments) expect(tok::closeParen, ")");
  }

  void argument(const CheckedParameter& parameter, bool script) {
    // Only a variable will do here, not an expression. The parameter's type, not the variable's,
    // picks the error: a STRING variable for an INTEGER parameter gives numericVariableExpected.
    if (parameter.byReference) {
      const Classified variable = expectVariable();
      if (referenceTypesMatch(parameter.type, variable.type)) return;
      if (isNumericKind(parameter.type)) fail(ScriptError::numericVariableExpected);
      if (isStringKind(parameter.type)) fail(ScriptError::stringVariableExpected);
      if (parameter.type == ValueType::boolean) fail(ScriptError::booleanVariableExpected);
      if (parameter.type == ValueType::pointer) fail(ScriptError::pointerVariableExpected);
      fail(ScriptError::fileVariableExpected);
    }
    if (!script && (parameter.type == ValueType::string || parameter.type == ValueType::pchar)) {
      stringExpression();
      return;
    }
    store(parameter.type);
  }

  void fileProcedureArguments(const std::string& name) {
    if (name == "INC" || name == "DEC") {
      const Classified variable = expectVariable();
      if (!isNumericKind(variable.type)) fail(ScriptError::numericVariableExpected);
      if (peekIs(tok::comma)) next();
      // The amount is optional: in INC(N) the closing parenthesis starts no number, so nothing is
      // read.
      if (startsNumeric()) numericExpression();
      return;
    }
    // Tested before the argument is read, so for these two the finding falls on the opening
    // parenthesis; for the others it falls on a token already read.
    if ((name == "EOF" || name == "CLOSE") && !isFileVariable()) fail(ScriptError::fileVariableExpected);
    const Classified variable = next();
    if (!isVariable(variable)) fail(ScriptError::fileVariableExpected);
    if (name == "ASSIGN") {
      if (peekIs(tok::comma)) next();
      stringExpression();
    }
    // Comes last, so with ASSIGN a fault in the string expression is reported before a variable of
    // the wrong type.
    if (!isFileKind(variable.type)) fail(ScriptError::fileVariableExpected);
  }

  // ---- expressions ----

  // An expression of the type, read as an assignment to storage of the
  // type reads it (TEXT and no type: nothing).
  void store(ValueType type) {
    switch (type) {
      case ValueType::pointer: pointerOperand(); return;
      case ValueType::string:
      case ValueType::pchar:
      case ValueType::character: stringExpression(); return;
      case ValueType::boolean: booleanExpression(); return;
      case ValueType::text:
      case ValueType::none: return;
      default: numericExpression(); return;
    }
  }

  const RoutineShape& knownRoutine(const Classified& c) {
    if (!c.routine->known) throw Unsure{};
    return *c.routine;
  }

  // The type of what the peeked variable or routine holds or gives.
  ValueType namedStartType(const Classified& c) {
    return c.code == tok::routineName ? knownRoutine(c).result : c.type;
  }

  bool startsNumeric() {
    const Classified c = peek();
    const ExpressionStart start = expressionStart(c.code);
    return start == ExpressionStart::number || (start == ExpressionStart::named && isNumericKind(namedStartType(c)));
  }

  bool startsString() {
    const Classified c = peek();
    const ExpressionStart start = expressionStart(c.code);
    return start == ExpressionStart::text || (start == ExpressionStart::named && isStringKind(namedStartType(c)));
  }

  bool startsPointer() {
    const Classified c = peek();
    const ExpressionStart start = expressionStart(c.code);
    return start == ExpressionStart::pointer ||
           (start == ExpressionStart::named && namedStartType(c) == ValueType::pointer);
  }

  bool startsExpression() { return beginsExpression(peek().code); }

  // Precedence is the call chain: plus and minus bind loosest, then star, slash and percent, then
  // POWER, then a sign.
  void numericExpression() {
    const Nesting nesting(depth_);
    numericTerm();
    while (peekIs(tok::plus) || peekIs(tok::minus)) {
      next();
      numericTerm();
    }
  }

  void numericTerm() {
    numericPower();
    while (peekIs(tok::star) || peekIs(tok::slash) || peekIs(tok::percent)) {
      next();
      numericPower();
    }
  }

  // One POWER at most. In X := 2 POWER 3 POWER 2 the second POWER is left over and fails as a
  // statement with a syntax error.
  void numericPower() {
    numericSigned();
    if (!peekIs(tok::kwPower)) return;
    next();
    numericSigned();
  }

  void numericSigned() {
    // The sign belongs to the operand, so -2 POWER 2 is read as (-2) POWER 2. A second sign is not
    // taken and fails in numericPrimary.
    if (peekIs(tok::plus) || peekIs(tok::minus)) next();
    numericFactor();
  }

  void numericFactor() {
    if (!peekIs(tok::openParen)) {
      numericPrimary();
      return;
    }
    next();
    numericExpression();
    if (next().code != tok::closeParen) fail(ScriptError::closeParenExpected);
  }

  void numericPrimary() {
    const Classified c = next();
    switch (c.code) {
      case tok::integerLiteral:
      case tok::realLiteral: {
        double value = 0.0;
        std::size_t bad = 0;
        if (!parseNumberText(last_->text, false, value, bad)) fail(ScriptError::numericExpressionExpected);
        return;
      }
      case tok::localVariable:
        if (!isNumericKind(c.type)) fail(ScriptError::numericVariableExpected);
        return;
      case tok::routineName:
        // The result type is tested before the arguments are read, so a function of the wrong type
        // is reported at its name even if its arguments have faults too.
        if (!isNumericKind(knownRoutine(c).result)) fail(ScriptError::numericFunctionExpected);
        invoke(*c.routine);
        return;
      default:
        fail(ScriptError::numericExpressionExpected);
    }
  }

  void stringExpression() {
    const Nesting nesting(depth_);
    stringOperand();
    while (peekIs(tok::plus)) {
      next();
      stringOperand();
    }
  }

  void stringOperand() {
    const Classified c = next();
    switch (c.code) {
      case tok::stringLiteral: return;
      case tok::localVariable:
        if (c.type == ValueType::string) {
          // Only a STRING variable can be indexed. After a PCHAR or character variable a bracket
          // is left for the caller.
          if (!peekIs(tok::openBracket)) return;
          next();
          numericExpression();
          expect(tok::closeBracket, "]");
          return;
        }
        if (c.type == ValueType::pchar || c.type == ValueType::character) return;
        fail(ScriptError::stringVariableExpected);
      case tok::routineName:
        if (!isStringKind(knownRoutine(c).result)) fail(ScriptError::stringFunctionExpected);
        invoke(*c.routine);
        return;
      default:
        fail(ScriptError::stringExpressionExpected);
    }
  }

  void pointerOperand() {
    const Classified c = next();
    switch (c.code) {
      case tok::kwNil: return;
      case tok::localVariable:
        if (c.type != ValueType::pointer) fail(ScriptError::pointerVariableExpected);
        return;
      case tok::routineName:
        if (knownRoutine(c).result != ValueType::pointer) fail(ScriptError::pointerFunctionExpected);
        invoke(*c.routine);
        return;
      default:
        fail(ScriptError::pointerExpressionExpected);
    }
  }

  // The equality here joins whole OR chains: with boolean variables, A OR B = C is read as (A OR
  // B) = C. It is taken once, so a second one is left unread.
  void booleanExpression() {
    const Nesting nesting(depth_);
    orChain();
    if (peekIs(tok::equal) || peekIs(tok::notEqual)) {
      next();
      orChain();
    }
  }

  void orChain() {
    xorTerm();
    while (peekIs(tok::kwOr)) {
      next();
      xorTerm();
    }
  }

  void xorTerm() {
    andTerm();
    while (peekIs(tok::kwXor)) {
      next();
      andTerm();
    }
  }

  void andTerm() {
    notFactor();
    while (peekIs(tok::kwAnd)) {
      next();
      notFactor();
    }
  }

  void notFactor() {
    // NOT covers a whole comparison: with a numeric N, NOT N = 1 negates N = 1.
    if (peekIs(tok::kwNot)) next();
    booleanPrimary();
  }

  void booleanPrimary() {
    // In a condition an opening parenthesis always begins a boolean expression. (N + 1) > 2
    // therefore fails at the closing parenthesis, where a relational operator is expected.
    if (!peekIs(tok::openParen)) {
      comparison();
      return;
    }
    next();
    booleanExpression();
    expect(tok::closeParen, ")");
  }

  void relationalOperator() {
    if (!isRelationalOperator(next().code)) fail(ScriptError::operatorExpected);
  }

  // The left side decides the kind and the right side must match it: N = "A" with a numeric N
  // fails at the string with numericExpressionExpected.
  void comparison() {
    if (startsNumeric()) {
      numericExpression();
      relationalOperator();
      numericExpression();
      return;
    }
    if (startsString()) {
      stringExpression();
      relationalOperator();
      stringExpression();
      return;
    }
    if (startsPointer()) {
      pointerOperand();
      const int op = next().code;
      if (op != tok::equal && op != tok::notEqual) fail(ScriptError::operatorExpected);
      pointerOperand();
      return;
    }
    // A boolean operand stands alone; an equality after it is left to booleanExpression.
    const Classified c = next();
    switch (c.code) {
      case tok::localVariable:
        if (c.type != ValueType::boolean) fail(ScriptError::booleanVariableExpected);
        return;
      case tok::routineName:
        if (knownRoutine(c).result != ValueType::boolean) fail(ScriptError::booleanFunctionExpected);
        invoke(*c.routine);
        return;
      case tok::kwTrue:
      case tok::kwFalse:
        return;
      default:
        fail(ScriptError::booleanExpressionExpected);
    }
  }

  std::span<const BodyToken> tokens_;
  const StatementScope& scope_;
  std::vector<CheckFinding>& findings_;
  std::size_t at_ = 0;
  // Null until the first token is read, which is why fail has a fallback. It points into tokens_.
  const BodyToken* last_ = nullptr;
  int depth_ = 0;
  // The open SWITCH statements: whether each selector is a number, none
  // where it could not be read.
  std::vector<std::optional<bool>> switches_;
};

}  // namespace

void checkStatements(std::span<const BodyToken> tokens, const StatementScope& scope,
                     std::vector<CheckFinding>& findings) {
  StatementReader(tokens, scope, findings).statements();
}

// Reads at most one declaration block, and only if the tokens begin with GLOBAL or LOCAL;
// otherwise nothing is reported.
void checkGlobalBlock(std::span<const BodyToken> tokens, const StatementScope& scope,
                      std::vector<CheckFinding>& findings) {
  StatementReader(tokens, scope, findings).globalBlock();
}

}  // namespace kvn
