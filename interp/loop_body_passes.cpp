// The passes of a bound FOR loop whose body is made only of numeric
// assignments that run in one step: run here, one after another, without
// going back through the statement loop. Each statement is checked as the
// statement loop checks it, and its value is worked out before anything
// is done; the scanner is left alone meanwhile and set, when the passes
// stop, exactly as running the same statements one by one leaves it: at
// the statement that cannot run in one step (the statement loop goes on
// from there and runs it its own way), or past the ENDFOR when the loop
// ends.
#include "interp/interpreter.h"
#include "interp/number_steps.h"
#include "platform/stop_signals.h"

namespace kvn {
namespace {

// A longer body is not learnt.
constexpr int kMaxBodyStatements = 32;

}  // namespace

// Called when the ENDFOR of the bound loop at `level` went on and moved
// the scanner to the body. The first pass checks each statement as the
// statement loop would; the checks read only the tables, the call depth
// and the error flag besides the statements, and nothing run here changes
// those, so later passes check only that they are as they were.
void Interpreter::runBoundLoopBody(ForLoopBinding& binding, int level) {
  if (!loopBodyKnown(binding)) return;
  const std::vector<BodyAssignment>& body = binding.body.statements;
  const CheckedState checked = checkedStateNow();
  // Until a statement runs here the scanner stands where the ENDFOR left it.
  bool moved = false;
  for (bool firstPass = true;; firstPass = false) {
    if (!firstPass && !(checkedStateNow() == checked)) {
      standBeforeBodyStatement(binding, 0, moved);
      return;
    }
    for (std::size_t index = 0; index < body.size(); ++index) {
      const BodyAssignment& statement = body[index];
      double value = 0.0;
      if ((firstPass && !bodyAssignmentRuns(statement)) || !bodyAssignmentValue(statement, value)) {
        standBeforeBodyStatement(binding, index, moved);
        return;
      }
      endProgramOnStopSignal();
      statementStarting();
      statement.assignment->target.storeNumber(value);
      moved = true;
    }
    // The ENDFOR; the binding holds as the checks do.
    endProgramOnStopSignal();
    statementStarting();
    if (!advanceBoundLoop(binding)) {
      standBeforeBodyStatement(binding, body.size(), moved);
      readRememberedKeyword();
      leaveBoundLoop(binding, level);
      return;
    }
  }
}

// What the checks of remembered statements read besides the statements.
Interpreter::CheckedState Interpreter::checkedStateNow() const {
  return {visibleVariableGeneration(), routineGeneration_, scopeGenerations_.globals(),
          levelShapes_.shapeAt(callDepth), callDepth, errorFlag};
}

// Whether the binding's body is known to run in one step a statement,
// learning it when it may be.
bool Interpreter::loopBodyKnown(ForLoopBinding& binding) {
  LoopBody& body = binding.body;
  if (body.state == LoopBody::State::unknown && !body.learning.waiting()) {
    if (learnLoopBody(binding, body)) {
      body.state = LoopBody::State::learnt;
    } else {
      body.learning.failed();
    }
  }
  return body.state == LoopBody::State::learnt;
}

// Follows the body from its start: remembered numeric assignments that run
// in one step, each starting where the one before ends, up to the scan of
// the loop's own ENDFOR.
bool Interpreter::learnLoopBody(const ForLoopBinding& binding, LoopBody& body) {
  body.statements.clear();
  ScanPosition at = binding.start;
  for (int count = 0; count <= kMaxBodyStatements; ++count) {
    const ScannedToken* scan = scanner_.tokenCache.find(at.lineNumber, at.linePos);
    if (scan == nullptr) return false;
    if (scan->isWord && scan->code == tok::kwEndfor) return samePlace(binding.end, {scan->endLine, scan->endPos, {}});
    RememberedAssignment* assignment = assignments_.find(at.lineNumber, at.linePos);
    if (assignment == nullptr || assignment->numericValue == nullptr || !assignmentHolds(*assignment) ||
        !compiledNumberReady(*assignment)) {
      return false;
    }
    const ScanPosition& end = assignment->numericValue->end.position;
    body.statements.push_back({assignment, end});
    at = assignment->semicolonFollows ? assignment->afterSemicolon : end;
  }
  return false;
}

// Whether the body's statement runs in one step as it did when the body
// was learnt.
bool Interpreter::bodyAssignmentRuns(const BodyAssignment& statement) {
  RememberedAssignment& assignment = *statement.assignment;
  return assignmentHolds(assignment) && compiledNumberReady(assignment) &&
         samePlace(assignment.numericValue->end.position, statement.end);
}

// The value of a statement that runs in one step; false where a step
// would fault or storing the value would raise an error.
bool Interpreter::bodyAssignmentValue(const BodyAssignment& statement, double& value) {
  const RememberedAssignment& assignment = *statement.assignment;
  if (!evaluateSteps(assignment.numericValue->steps, levelShapes_.storageAt(callDepth), textStack_, callArea,
                     value)) {
    return false;
  }
  return assignment.target.type() == ValueType::real || truncatesToLongint(value);
}

// The scanner as running the statements one by one leaves it before the
// body's statement `index` (the ENDFOR at the body's size).
void Interpreter::standBeforeBodyStatement(const ForLoopBinding& binding, std::size_t index, bool moved) {
  if (!moved) return;
  const std::vector<BodyAssignment>& body = binding.body.statements;
  if (index > 0) {
    leaveScannerAfter(*body[index - 1].assignment);
    return;
  }
  // After a pass's ENDFOR.
  leaveScannerAfter(*body.back().assignment);
  readRememberedKeyword();
  scanner_.moveTo(binding.start);
}

}  // namespace kvn
