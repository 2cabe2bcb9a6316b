#include "script_generator.h"

#include <random>
#include <string>
#include <vector>

namespace kvn::differential {
namespace {

// The family of a type, which decides what expression may stand where a value of that type is
// wanted. Types of one family are mixed freely, so a REAL may be assigned to a BYTE.
enum class Kind { number, text, truth };

struct Variable {
  std::string name;
  std::string type;  // the type word
};

struct Parameter {
  std::string name;
  std::string type;
  bool byReference = false;
};

struct Routine {
  std::string name;
  std::string result;  // the result type word; empty for a procedure
  std::vector<Parameter> parameters;  // the depth `d` first
};

// These lists must agree with kindOf(), which takes each word it does not know for a number: a new
// text type added only to kTextTypes would be given numeric values.
const std::vector<std::string> kNumberTypes = {"INTEGER", "LONGINT", "REAL", "WORD", "BYTE"};
const std::vector<std::string> kTextTypes = {"STRING", "PCHAR", "CHAR"};

Kind kindOf(const std::string& type) {
  if (type == "BOOLEAN") return Kind::truth;
  if (type == "STRING" || type == "PCHAR" || type == "CHAR") return Kind::text;
  return Kind::number;
}

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  // Call it once for each Generator, since the make functions append to the members. The order
  // matters too: classic() fills classicCalls_, which mainText() writes out, so MAIN has to come
  // last.
  std::string script() {
    makeGlobals();
    makeRoutines();
    std::string out = globalBlock();
    for (std::size_t i = 0; i < routines_.size(); ++i) out += routineText(i);
    const int classics = pick(3);
    for (int i = 0; i < classics; ++i) out += classic();
    out += mainText();
    return out;
  }

 private:
  // Gives 0 to n - 1. n must be above zero, as the remainder of a division by zero is undefined.
  int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }
  template <class T>
  const T& any(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
  }

  void makeGlobals() {
    const int count = 1 + pick(4);
    for (int i = 0; i < count; ++i) {
      // The second draw is made only when the first fails, so the shares are 60% numbers, 28%
      // texts (70% of the remaining 40%) and 12% BOOLEAN.
      const std::string type = chance(60) ? any(kNumberTypes) : chance(70) ? any(kTextTypes) : "BOOLEAN";
      globals_.push_back({"g" + std::to_string(i + 1), type});
    }
  }

  void makeRoutines() {
    const int count = 1 + pick(4);
    for (int i = 0; i < count; ++i) {
      Routine routine;
      const bool function = chance(65);
      // The index runs over functions and procedures together, giving for instance F1, P2, F3, so
      // no two of these routines share a name.
      routine.name = (function ? "F" : "P") + std::to_string(i + 1);
      if (function) routine.result = chance(70) ? any(kNumberTypes) : chance(50) ? "STRING" : "BOOLEAN";
      routine.parameters.push_back({"d", "INTEGER", false});
      const int more = pick(3);
      for (int p = 0; p < more; ++p) {
        Parameter parameter{"a" + std::to_string(p + 1), chance(65) ? any(kNumberTypes) : chance(60) ? "STRING" : "BOOLEAN",
                            false};
        // Only procedures get by-reference parameters. Their type is drawn anew from three types
        // that match the scratch locals r0, s0 and x0, so that a caller normally has a variable to
        // pass.
        if (!function && chance(40)) {
          static const char* const kReferenceTypes[] = {"INTEGER", "STRING", "REAL"};
          parameter.type = kReferenceTypes[pick(3)];
          parameter.byReference = true;
        }
        routine.parameters.push_back(parameter);
      }
      routines_.push_back(routine);
    }
  }

  std::string globalBlock() {
    std::string out = "GLOBAL\n";
    for (const Variable& g : globals_) out += "  " + g.name + " : " + g.type + initialValue(g.type) + "\n";
    // The file variable f is declared here for fileWork() but is not put in globals_, so no random
    // assignment or expression picks it.
    out += "  f : TEXT\nENDVAR\n";
    return out;
  }

  std::string initialValue(const std::string& type) {
    // Half of the declarations get no initial value, and the script then reads whatever a fresh
    // variable holds.
    if (!chance(50)) return "";
    switch (kindOf(type)) {
      case Kind::number: return " = " + std::to_string(pick(30));
      case Kind::text: return type == "CHAR" ? " = \"q\"" : " = \"init\"";
      case Kind::truth: return " = TRUE";
    }
    return "";
  }

  // ---- routines -------------------------------------------------------

  std::string routineText(std::size_t index) {
    const Routine& routine = routines_[index];
    // The pointer stays good while the body is written because routines_ no longer grows once
    // makeRoutines() is done.
    current_ = &routine;
    scope_.clear();
    declared_.clear();
    loopDepth_ = 0;
    std::string header = routine.result.empty() ? "PROCEDURE " : "FUNCTION ";
    header += routine.name + "(";
    for (std::size_t i = 0; i < routine.parameters.size(); ++i) {
      const Parameter& p = routine.parameters[i];
      if (i > 0) header += ", ";
      header += (p.byReference ? "VAR " : "") + p.name + " : " + p.type;
      // The depth d is kept out of scope_, so assignments, inc, dec and by-reference arguments
      // cannot pick it. If a body could raise d, the recursion might not end.
      if (p.name != "d") scope_.push_back({p.name, p.type});
    }
    header += ")";
    if (!routine.result.empty()) header += " : " + routine.result;
    std::string out = header + "\n";
    out += localBlock();
    // The guard comes after the locals, because its return value may read them, and before the
    // body, because the body may call routines again.
    out += depthGuard();
    out += block(1, 2 + pick(4));
    if (!routine.result.empty()) {
      // A function hands back its result in one of two ways: by assigning to its own name, in a
      // quarter of the cases, or by RETURN.
      out += chance(25) ? "  " + routine.name + " := " + expression(kindOf(routine.result), 2) + "\n"
                        : "  " + returnStatement() + "\n";
    }
    out += routine.result.empty() ? "ENDPROC\n" : "ENDFUNC\n";
    current_ = nullptr;
    return out;
  }

  // Every routine first returns at depth 0, so that recursion ends.
  std::string depthGuard() {
    // Must live until the return value is built: with guarding_ set, functionCall() yields
    // nothing. A call in the guard would pass d - 1 from depth 0 and go on below zero without end.
    const Guarding guarding(*this);
    switch (pick(3)) {
      case 0: return "  IF d <= 0 THEN " + returnStatement() + " ENDIF\n";
      case 1: return "  IF d < 1\n    " + returnStatement() + "\n  ENDIF\n";
      // The same test turned round, with an empty THEN part, so that the return stands in the ELSE
      // branch.
      default: return "  IF d > 0 THEN ELSE " + returnStatement() + " ENDIF\n";
    }
  }

  std::string returnStatement() {
    // MAIN and procedures return no value. For a function the value is of the result's kind but
    // not always of its exact type.
    if (current_ == nullptr || current_->result.empty()) return "RETURN";
    return "RETURN " + expression(kindOf(current_->result), 1);
  }

  // Locals: some named like the globals, so that a name is local in one
  // routine and global in another; k1..k3 count the loops.
  std::string localBlock() {
    // The counters k1 to k3 are declared in the text but left out of scope_, so that no random
    // statement assigns to them and spoils the pass count of a loop.
    std::string out = "  VAR k1 : INTEGER; k2 : INTEGER; k3 : LONGINT; r0 : INTEGER; s0 : STRING; x0 : REAL";
    for (const char* scratch : {"r0", "s0", "x0"}) {
      bool taken = false;
      for (const Variable& v : scope_) taken = taken || v.name == scratch;
      // The first letter picks the type, which must match the declaration in the string above.
      if (!taken) scope_.push_back({scratch, scratch[0] == 'r' ? "INTEGER" : scratch[0] == 's' ? "STRING" : "REAL"});
    }
    const int count = pick(4);
    for (int i = 0; i < count; ++i) {
      // A quarter of the locals borrow the name of a global but draw their own type, so g1 may be
      // a REAL outside and a STRING here.
      Variable local{chance(25) && !globals_.empty() ? any(globals_).name : "v" + std::to_string(i + 1),
                     chance(60) ? any(kNumberTypes) : chance(70) ? any(kTextTypes) : "BOOLEAN"};
      bool taken = false;
      for (const Variable& v : scope_) taken = taken || v.name == local.name;
      // The same global can be drawn twice. A name already in scope is skipped, as it would
      // otherwise be declared twice in one block.
      if (taken) continue;
      scope_.push_back(local);
      out += "; " + local.name + " : " + local.type + initialValue(local.type);
    }
    return out + " ENDVAR\n";
  }

  std::string mainText() {
    current_ = nullptr;
    scope_.clear();
    declared_.clear();
    loopDepth_ = 0;
    // MAIN has no parameter, so d is a local here. With d = 2 a routine called from MAIN gets 1
    // and runs its body, and the calls in that body get 0 and return at the guard. With d = 1 the
    // first call already returns there.
    std::string out = "PROCEDURE MAIN\n  VAR d : INTEGER = " + std::to_string(chance(80) ? 1 + pick(2) : 3) + "; ";
    // Cuts the six characters "  VAR " from the start, so that the locals continue the declaration
    // begun with d. A change to the opening of localBlock() must be matched here.
    out += localBlock().substr(6);
    out += block(1, 3 + pick(5));
    for (const std::string& call : classicCalls_) out += "  " + call + "\n";
    if (chance(15)) out += fileWork();
    out += "  WRITELN(\"end\")\nENDPROC\n";
    return out;
  }

  // Recursive routines of the forms people write, each called from MAIN.
  std::string classic() {
    // The number comes from the calls stored so far, so each case must push exactly one call, or
    // two routines could get the same name. These routines are not in routines_, hence random
    // statements do not call them, and they end through their own arguments rather than d.
    const std::string n = std::to_string(classicCalls_.size() + 1);
    switch (pick(7)) {
      case 0: {
        const std::string name = "Lin" + n;
        classicCalls_.push_back("WRITELN(" + name + "(" + std::to_string(20 + pick(200)) + ") : 0)");
        // One linear recursion in several shapes: the call after or before the addition, through a
        // local, by assignment to the function's name, in either branch of an IF, and from two
        // different places.
        static const char* const kBodies[] = {
            "  IF n <= 0 THEN RETURN 0 ENDIF\n  RETURN n + @(n - 1)\n",
            "  VAR r : LONGINT ENDVAR\n  IF n <= 0 THEN RETURN 0 ENDIF\n  r := @(n - 1) + n; RETURN r\n",
            "  IF n <= 0 THEN @ := 0 ELSE @ := @(n - 1) + n ENDIF\n",
            "  IF n > 0 THEN RETURN n + @(n - 1) ELSE RETURN 0 ENDIF\n",
            "  IF n <= 0 THEN RETURN 0 ENDIF\n  IF n % 7 = 3 THEN RETURN 1 + @(n - 1) ENDIF\n  RETURN @(n - 1) + 2\n"};
        return routine("FUNCTION @(n : INTEGER) : LONGINT\n", kBodies[pick(5)], name, "ENDFUNC");
      }
      case 1: {
        const std::string name = "Fib" + n;
        // The argument stays between 5 and 14, because the number of calls grows exponentially
        // with it.
        classicCalls_.push_back("WRITELN(" + name + "(" + std::to_string(5 + pick(10)) + ") : 0)");
        static const char* const kBodies[] = {
            "  IF n < 2 THEN RETURN n ENDIF\n  RETURN @(n - 1) + @(n - 2)\n",
            "  VAR r : LONGINT ENDVAR\n  IF n < 2 THEN RETURN n ENDIF\n  r := @(n - 1) + @(n - 2)\n  RETURN r\n",
            "  IF n < 2 THEN @ := n ELSE @ := @(n - 1) + @(n - 2) ENDIF\n"};
        return routine("FUNCTION @(n : INTEGER) : LONGINT\n", kBodies[pick(3)], name, "ENDFUNC");
      }
      case 2: {
        const std::string name = "Ack" + n;
        // m is at most 2 and n at most 3; the recursion of this function explodes with larger
        // values of m.
        classicCalls_.push_back("WRITELN(" + name + "(" + std::to_string(pick(3)) + ", " + std::to_string(pick(4)) + ") : 0)");
        return routine("FUNCTION @(m : INTEGER, n : INTEGER) : LONGINT\n",
                       "  IF m = 0 THEN RETURN n + 1 ENDIF\n  IF n = 0 THEN RETURN @(m - 1, 1) ENDIF\n"
                       "  RETURN @(m - 1, @(m, n - 1))\n",
                       name, "ENDFUNC");
      }
      case 3: {
        const std::string name = "Hanoi" + n;
        // Counts the moves in r0, which localBlock() declares in MAIN, through the by-reference
        // parameter. The pegs 1, 2 and 3 add up to 6, so 6 - from - onto is the spare one: from 1
        // onto 3 it is 2. With 8 discs the count reaches 255.
        classicCalls_.push_back("r0 := 0; " + name + "(" + std::to_string(1 + pick(8)) + ", r0, 1, 3); WRITELN(r0 : 0)");
        return routine("PROCEDURE @(n : INTEGER, VAR moves : INTEGER, from : INTEGER, onto : INTEGER)\n",
                       "  IF n = 0 THEN RETURN ENDIF\n  @(n - 1, moves, from, 6 - from - onto)\n  inc(moves)\n"
                       "  @(n - 1, moves, 6 - from - onto, onto)\n",
                       name, "ENDPROC");
      }
      case 4: {
        const std::string name = "Even" + n;
        classicCalls_.push_back("IF " + name + "(" + std::to_string(pick(120)) + ") THEN WRITELN(\"even\") ELSE WRITELN(\"odd\") ENDIF");
        // A mutually recursive pair. Even calls Odd, whose text follows it, so the call names a
        // routine that is defined later. Here @ stands for a different name in each half.
        return routine("FUNCTION @(n : LONGINT) : BOOLEAN\n", "  IF n = 0 THEN RETURN TRUE ENDIF\n  RETURN Odd" + n + "(n - 1)\n", name,
                       "ENDFUNC") +
               routine("FUNCTION @(n : LONGINT) : BOOLEAN\n", "  IF n = 0 THEN RETURN FALSE ENDIF\n  RETURN Even" + n + "(n - 1)\n",
                       "Odd" + n, "ENDFUNC");
      }
      case 5: {
        const std::string name = "Deep" + n;
        classicCalls_.push_back("WRITELN(" + name + "(" + std::to_string(1 + pick(3)) + ") : 0)");
        static const char* const kTypes[] = {"INTEGER", "LONGINT", "REAL"};
        const std::string type = kTypes[pick(3)];
        // Each level above 0 calls itself from inside a loop, so t and k must belong to one call
        // and survive the inner ones. In the WHILE form k is read before anything is assigned to
        // it, and at depth 0 t is written out unassigned, so the output also shows what fresh
        // locals hold.
        return routine("FUNCTION @(depth : INTEGER) : INTEGER\n",
                       "  VAR t : " + type + "; k : INTEGER ENDVAR\n  IF depth > 0\n" +
                           (chance(50) ? "    FOR k := 1 TO 2\n      t := @(depth - 1) + 10\n    ENDFOR\n"
                                       : "    WHILE k < 2\n      t := @(depth - 1) + 10\n      k := k + 1\n    WEND\n") +
                           "  ENDIF\n  WRITE(depth : 0, \":\", t : 0, \" \")\n  RETURN depth\n",
                       name, "ENDFUNC");
      }
      default: {
        const std::string name = "Gcd" + n;
        classicCalls_.push_back("WRITELN(" + name + "(" + std::to_string(1 + pick(900)) + ", " + std::to_string(pick(400)) + ") : 0)");
        // The odd one out: a loop that assigns to its own value parameters. b may be 0, which
        // skips the loop and returns a.
        return routine("FUNCTION @(a : LONGINT, b : LONGINT) : LONGINT\n",
                       "  VAR t : LONGINT ENDVAR\n  WHILE b <> 0\n    t := a % b\n    a := b\n    b := t\n  WEND\n  RETURN a\n",
                       name, "ENDFUNC");
      }
    }
  }

  // A routine's text with every @ standing for its name.
  static std::string routine(const std::string& header, const std::string& body, const std::string& name, const std::string& end) {
    std::string out = header + body + end + "\n";
    // The search resumes where the name was just put in, so the name must not contain @, or the
    // loop would never end.
    for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at)) out.replace(at, 1, name);
    return out;
  }

  std::string fileWork() {
    // Writes a number line and a text line, then reads both into s0, so the text line is what gets
    // printed. r0 and s0 can be named outright because localBlock() always declares them.
    return "  assign(f, \"out.txt\")\n  r0 := rewrite(f)\n  WRITELN(f, " + expression(Kind::number, 1) + " : 0)\n  WRITELN(f, " +
           expression(Kind::text, 1) + ")\n  close(f)\n  r0 := reset(f)\n  READLN(f, s0)\n  READLN(f, s0)\n  close(f)\n"
           "  WRITELN(\"read \", s0)\n";
  }

  // ---- statements -----------------------------------------------------

  std::string indent(int level) { return std::string(static_cast<std::size_t>(level) * 2, ' '); }

  std::string block(int level, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      // The local variable hides the method of the same name, even in its own initializer, hence
      // the this->.
      std::string statement = this->statement(level);
      // Packed lines: several statements on one line.
      while (chance(15) && statement.find('\n') == std::string::npos) {
        const std::string next = this->statement(level);
        // A statement of several lines carries its own indentation, so it starts on a new line and
        // ends the packing.
        if (next.find('\n') != std::string::npos) {
          statement += "\n" + indent(level) + next;
          break;
        }
        statement += chance(50) ? "; " + next : " " + next;
      }
      if (chance(8)) statement += " { remark }";
      // Only the first line is indented here; the statement has already indented its later lines
      // for the same level.
      out += indent(level) + statement + "\n";
    }
    return out;
  }

  std::string statement(int level) {
    // From level 4 on only the first nine choices remain. None of them contains a block, which
    // ends the recursion between block() and statement().
    const bool nested = level < 4;
    switch (pick(nested ? 16 : 9)) {
      case 0:
      case 1:
      case 2: return assignment();
      case 3: return write();
      case 4: return call();
      case 5: return chance(50) ? incOrDec() : textProcedure();
      // CONTINUE is written only inside a loop and always behind a condition; elsewhere the draw
      // falls back to a write.
      case 6: return loopDepth_ > 0 && chance(40) ? "IF " + expression(Kind::truth, 2) + " THEN CONTINUE ENDIF" : write();
      // No early RETURN in MAIN, since it would skip the classic calls and the final "end".
      case 7: return current_ != nullptr && chance(30) ? "IF " + expression(Kind::truth, 2) + " THEN " + returnStatement() + " ENDIF"
                                                      : assignment();
      case 8: return chance(3) ? oddStatement() : assignment();
      case 9:
      case 10: return ifStatement(level);
      case 11: return forLoop(level);
      case 12: return whileLoop(level);
      case 13: return repeatLoop(level);
      case 14: return switchStatement(level);
      default: return declarationInside();
    }
  }

  std::string assignment() {
    const Variable target = anyVisible();
    if (target.name.empty()) return write();
    // A variable added to itself: a counter, a sum, a text growing.
    if (chance(25)) {
      const Kind kind = kindOf(target.type);
      if (kind == Kind::number) {
        return target.name + " := " + target.name + (chance(60) ? " + " : " - ") +
               (chance(50) ? smallNumber() : expression(Kind::number, 2));
      }
      if (kind == Kind::text && target.type != "CHAR") {
        return target.name + " := " + target.name + " + " + expression(Kind::text, 1);
      }
    }
    return target.name + " := " + valueFor(target.type);
  }

  // A value a variable of `type` may take; a CHAR mostly gets one
  // character.
  std::string valueFor(const std::string& type) {
    // A full text expression is the rare case for a CHAR, one draw in four, as it may yield more
    // than one character.
    if (type == "CHAR") {
      switch (pick(4)) {
        case 0: return "chr(" + std::to_string(65 + pick(26)) + ")";
        case 1: return "\"z\"";
        case 2: return stringIndex();
        default: return expression(Kind::text, 1);
      }
    }
    return expression(kindOf(type), 3);
  }

  std::string write() {
    std::string out = chance(70) ? "WRITELN(" : "WRITE(";
    const int items = 1 + pick(3);
    for (int i = 0; i < items; ++i) {
      if (i > 0) out += ", ";
      if (chance(50)) {
        // A number is followed by a field width of 0 to 7 in 70% of the cases.
        out += expression(Kind::number, 2) + (chance(70) ? " : " + std::to_string(pick(8)) : "");
      } else {
        out += expression(Kind::text, 2);
      }
    }
    return out + ")";
  }

  std::string call() {
    std::vector<const Routine*> procedures;
    for (const Routine& r : routines_) {
      if (r.result.empty()) procedures.push_back(&r);
    }
    if (procedures.empty()) return write();
    const Routine& routine = *procedures[static_cast<std::size_t>(pick(static_cast<int>(procedures.size())))];
    return routine.name + arguments(routine);
  }

  std::string arguments(const Routine& routine) {
    std::string out = "(";
    for (std::size_t i = 0; i < routine.parameters.size(); ++i) {
      const Parameter& p = routine.parameters[i];
      if (i > 0) out += ", ";
      if (p.name == "d") {
        // The one place where the depth falls. Both call() and functionCall() build their
        // arguments here, so a routine of the random set is never called without it.
        out += "d - 1";
      } else if (p.byReference) {
        // Needs the exact type, not just the kind: a LONGINT would not do for an INTEGER
        // reference.
        const Variable v = visibleOfType(p.type);
        out += v.name.empty() ? "r0" : v.name;  // r0 of another type is the reference type error
      } else {
        // The depth starts again at 1 for each argument, so chance alone ends the nesting of
        // calls. At depth 1 an expression contains at most one direct call, with odds of one in
        // four or less, and a routine has at most two such arguments, so each call leads to half a
        // further call on average. Raising either figure could make the text grow without bound.
        out += expression(kindOf(p.type), 1);
      }
    }
    return out + ")";
  }

  std::string incOrDec() {
    const Variable v = visible(Kind::number);
    if (v.name.empty()) return write();
    return (chance(50) ? "inc(" : "dec(") + v.name + (chance(50) ? ", " + expression(Kind::number, 1) : "") + ")";
  }

  std::string textProcedure() {
    const Variable s = visibleOfType("STRING");
    if (s.name.empty()) return write();
    switch (pick(4)) {
      case 0: return "insert(" + expression(Kind::text, 1) + ", " + s.name + ", " + smallNumber() + ")";
      case 1: return "delete(" + s.name + ", " + smallNumber() + ", " + smallNumber() + ")";
      case 2: return "str(" + expression(Kind::number, 1) + ", " + s.name + ")";
      default: {
        const Variable x = visibleOfType("REAL");
        if (x.name.empty()) return write();
        return "r0 := val(" + s.name + ", " + x.name + ")";
      }
    }
  }

  // Rare statements that stop the run with a script error.
  std::string oddStatement() {
    switch (pick(4)) {
      case 0: return "WRTELN(\"x\")";
      case 1: return "CONTINUE";
      case 2: return "undeclared := 1";
      default: return "GLOBAL late : INTEGER ENDVAR";
    }
  }

  // A declaration run in the middle of a routine, at its first pass only
  // where it stands in a loop (a second run is error 15).
  std::string declarationInside() {
    const std::string name = "w" + std::to_string(pick(3));
    for (const std::string& declared : declared_) {
      if (declared == name) return assignment();
    }
    // The name is used up before the loop test, so a declaration dropped there is not tried again
    // in this routine. As declared_ is not cut back at the end of a branch, one name is never
    // declared in two branches.
    declared_.push_back(name);
    const std::string type = chance(70) ? any(kNumberTypes) : "STRING";
    if (loopDepth_ > 0 && chance(90)) return assignment();
    scope_.push_back({name, type});
    return "VAR " + name + " : " + type + initialValue(type) + " ENDVAR";
  }

  std::string ifStatement(int level) {
    std::string out = "IF " + expression(Kind::truth, 3) + (chance(70) ? " THEN" : "") + "\n";
    const std::size_t scopeSize = scope_.size();
    out += block(level + 1, 1 + pick(3));
    if (chance(50)) out += indent(level) + "ELSE\n" + block(level + 1, 1 + pick(3));
    // Names declared inside the branches leave the scope here, because the branch that declares
    // them may not have run.
    scope_.resize(scopeSize);
    return out + indent(level) + "ENDIF";
  }

  // Call it before loop() raises loopDepth_. The outermost loop gets k1 and a loop inside it k2,
  // so an inner loop does not disturb the count of an outer one; loops that follow each other
  // share a counter.
  std::string counter() { return "k" + std::to_string(loopDepth_ + 1); }

  std::string forLoop(int level) {
    // Only k1 to k3 are declared, so a fourth nested loop would have no counter.
    if (loopDepth_ >= 3) return assignment();
    const std::string k = counter();
    std::string head = "FOR " + k + " := ";
    switch (pick(3)) {
      case 0: head += "1 TO " + std::to_string(1 + pick(3)); break;
      case 1: head += std::to_string(2 + pick(2)) + " DOWNTO 1"; break;
      // The upper bound is 2 to 5, so the values are 0, 2 or 0, 2, 4: two or three passes.
      default: head += "0 TO " + std::to_string(2 + pick(4)) + " STEP 2"; break;
    }
    return loop(level, head, "ENDFOR");
  }

  std::string whileLoop(int level) {
    if (loopDepth_ >= 3) return assignment();
    const std::string k = counter();
    return k + " := 0\n" + indent(level) +
           loop(level, "WHILE " + k + " < " + std::to_string(1 + pick(3)) + "\n" + indent(level + 1) + k + " := " + k + " + 1",
                chance(80) ? "WEND" : "ENDWHILE");
  }

  std::string repeatLoop(int level) {
    if (loopDepth_ >= 3) return assignment();
    const std::string k = counter();
    return k + " := 0\n" + indent(level) +
           loop(level, "REPEAT\n" + indent(level + 1) + k + " := " + k + " + 1", "UNTIL " + k + " >= " + std::to_string(1 + pick(3)));
  }

  std::string loop(int level, const std::string& head, const std::string& end) {
    // Raised before the body is written, because counter() and the CONTINUE choice in statement()
    // both read it there.
    ++loopDepth_;
    const std::size_t scopeSize = scope_.size();
    std::string out = head + "\n" + block(level + 1, 1 + pick(3));
    scope_.resize(scopeSize);
    --loopDepth_;
    return out + indent(level) + end;
  }

  std::string switchStatement(int level) {
    const bool onText = chance(35);
    std::string out = "SWITCH " + (onText ? expression(Kind::text, 1) : expression(Kind::number, 1)) + (chance(50) ? " OF" : "") + "\n";
    const int cases = 1 + pick(3);
    const std::size_t scopeSize = scope_.size();
    for (int i = 0; i < cases; ++i) {
      // Values may repeat between cases. "init" is also what initialValue() and text() write, so a
      // text case has a fair chance to match.
      const std::string value = onText ? (chance(50) ? "\"init\"" : "\"\"") : std::to_string(pick(4));
      out += indent(level + 1) + "CASE " + value + " : " + this->statement(level + 2) + " ENDCASE\n";
    }
    if (chance(95)) out += indent(level + 1) + "ELSE " + this->statement(level + 2) + " ENDCASE\n";
    scope_.resize(scopeSize);
    return out + indent(level) + "ENDSWITCH";
  }

  // ---- expressions ----------------------------------------------------

  std::string smallNumber() { return chance(80) ? std::to_string(pick(6)) : std::to_string(250 + pick(10)); }

  std::string expression(Kind kind, int depth) {
    std::string out;
    switch (kind) {
      case Kind::number: out = number(depth); break;
      case Kind::text: out = text(depth); break;
      case Kind::truth: out = truth(depth); break;
    }
    if (chance(3)) out = "{ note } " + out;
    return out;
  }

  std::string number(int depth) {
    // At depth 0 only the three leaves remain, so the recursion ends.
    const int choice = depth <= 0 ? pick(3) : pick(12);
    switch (choice) {
      case 0: return std::to_string(pick(12));
      case 1: {
        const Variable v = visible(Kind::number);
        return v.name.empty() ? "2.5" : v.name;
      }
      case 2: return chance(50) ? "d" : "k1";
      case 3:
      case 4: {
        static const char* const kOperators[] = {" + ", " - ", " * ", " / ", " % "};
        // pick(3) reaches only +, - and *, so / and % share 6% of the operations (two fifths of
        // 15%). The operands get no brackets, so "1 - 2" times 3 is written as "1 - 2 * 3" and the
        // precedence is left to the interpreter.
        return number(depth - 1) + kOperators[pick(chance(85) ? 3 : 5)] + number(depth - 1);
      }
      case 5: return "(" + number(depth - 1) + ")";
      case 6: {
        static const char* const kFunctions[] = {"trunc", "round", "abs", "sqrt", "sin", "cos", "arctan", "sqr"};
        return std::string(kFunctions[pick(8)]) + "(" + number(depth - 1) + ")";
      }
      case 7: return "length(" + text(depth - 1) + ")";
      case 8: return chance(50) ? "ord(" + stringIndex() + ")" : "pos(" + text(depth - 1) + ", " + text(depth - 1) + ")";
      default: {
        const std::string call = functionCall(Kind::number);
        // An empty string means that no call is possible, either inside a depth guard or because
        // no function has this kind of result.
        return call.empty() ? number(depth - 1) : call;
      }
    }
  }

  std::string text(int depth) {
    switch (depth <= 0 ? pick(2) : pick(8)) {
      case 0: return chance(50) ? "\"ab\"" : "\"init\"";
      case 1: {
        const Variable v = visible(Kind::text);
        return v.name.empty() ? "\"x\"" : v.name;
      }
      case 2: return text(depth - 1) + " + " + text(depth - 1);
      case 3: return "copy(" + text(depth - 1) + ", " + smallNumber() + ", " + smallNumber() + ")";
      case 4: return "chr(" + std::to_string(65 + pick(26)) + ")";
      case 5: return stringIndex();
      default: {
        const std::string call = functionCall(Kind::text);
        return call.empty() ? text(depth - 1) : call;
      }
    }
  }

  // s[i] of a STRING variable, the index sometimes outside 0..255.
  std::string stringIndex() {
    const Variable s = visibleOfType("STRING");
    if (s.name.empty()) return "\"c\"";
    return s.name + "[" + (chance(97) ? std::to_string(pick(5)) : chance(50) ? "k1 - 3" : "256") + "]";
  }

  std::string comparison(int depth) {
    static const char* const kRelations[] = {" = ", " <> ", " < ", " > ", " <= ", " >= "};
    if (chance(25)) return text(depth) + kRelations[pick(6)] + text(depth);
    std::string left = number(depth);
    // In truth() an opening bracket starts a bracketed truth value, so a comparison is kept from
    // starting with one: "(3) < d" becomes "0 + (3) < d", which leaves the value as it was.
    if (left[0] == '(') left = "0 + " + left;
    return left + kRelations[pick(6)] + number(depth);
  }

  std::string truth(int depth) {
    switch (depth <= 0 ? pick(2) : pick(8)) {
      case 0: return chance(50) ? "TRUE" : "FALSE";
      case 1: {
        const Variable v = visible(Kind::truth);
        return v.name.empty() ? comparison(0) : v.name;
      }
      case 2: return "NOT (" + truth(depth - 1) + ")";
      case 3: return truth(depth - 1) + (chance(50) ? " AND " : " OR ") + comparison(depth - 1);
      case 4: return "(" + truth(depth - 1) + ")";
      case 5: {
        const std::string call = functionCall(Kind::truth);
        return call.empty() ? comparison(depth - 1) : call;
      }
      default: return comparison(depth - 1);
    }
  }

  // A call of a function with a result of `kind`, depth one less; none
  // in a depth guard.
  std::string functionCall(Kind kind) {
    if (guarding_) return "";
    std::vector<const Routine*> candidates;
    // The routine being written is a candidate too, which is how direct and mutual recursion come
    // about.
    for (const Routine& r : routines_) {
      if (!r.result.empty() && kindOf(r.result) == kind) candidates.push_back(&r);
    }
    if (candidates.empty()) return "";
    const Routine& routine = *candidates[static_cast<std::size_t>(pick(static_cast<int>(candidates.size())))];
    return routine.name + arguments(routine);
  }

  // ---- names ----------------------------------------------------------

  // The variables a statement here sees: its own scope first, then the
  // globals it does not hide.
  std::vector<Variable> visibleVariables() {
    std::vector<Variable> all = scope_;
    for (const Variable& g : globals_) {
      bool hidden = false;
      // Without this test a hidden global could be picked with its own type, while the name in the
      // script means the local, which may have another.
      for (const Variable& v : scope_) hidden = hidden || v.name == g.name;
      if (!hidden) all.push_back(g);
    }
    return all;
  }

  Variable anyVisible() {
    const std::vector<Variable> all = visibleVariables();
    // Returns a copy, since the vector dies with this call. An empty name tells the caller that
    // there is nothing to pick.
    return all.empty() ? Variable{} : any(all);
  }

  Variable visible(Kind kind) {
    std::vector<Variable> matching;
    for (const Variable& v : visibleVariables()) {
      if (kindOf(v.type) == kind) matching.push_back(v);
    }
    return matching.empty() ? Variable{} : any(matching);
  }

  Variable visibleOfType(const std::string& type) {
    std::vector<Variable> matching;
    for (const Variable& v : visibleVariables()) {
      if (v.type == type) matching.push_back(v);
    }
    return matching.empty() ? Variable{} : any(matching);
  }

  // While a depth guard is made: its value calls nothing.
  struct Guarding {
    explicit Guarding(Generator& g) : generator(g) { generator.guarding_ = true; }
    // Clears the flag instead of restoring its earlier value, so two of these must not be nested.
    // Copying is forbidden because the end of a copy would clear the flag too early.
    ~Guarding() { generator.guarding_ = false; }
    Guarding(const Guarding&) = delete;
    Guarding& operator=(const Guarding&) = delete;
    Generator& generator;
  };

  std::mt19937_64 random_;
  bool guarding_ = false;
  std::vector<std::string> declared_;  // names declared in the routine, in any branch
  std::vector<Variable> globals_;
  // Must not change once the first body is begun, as current_ points into it.
  std::vector<Routine> routines_;
  // The parameters and locals that random statements may read and assign to at this point; d and
  // the loop counters are left out on purpose.
  std::vector<Variable> scope_;
  std::vector<std::string> classicCalls_;
  // Null while MAIN is written.
  const Routine* current_ = nullptr;
  int loopDepth_ = 0;
};

}  // namespace

std::string generateScript(std::uint64_t seed) { return Generator(seed).script(); }

}  // namespace kvn::differential
