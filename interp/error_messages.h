// The messages of the interpreter's numbered errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvn {

// The interpreter's script errors by name; the value is the error's number
// in the message table.
enum class ScriptError : std::uint8_t {
  procedureNotDefined = 1,
  moduleKeywordExpected,
  moduleNotLoaded,
  dynamicFunctionNotFound,
  stringNotTerminated,
  misplacedPoint,
  multipleExponents,
  syntaxError,
  remarkNotClosed,
  unbalancedPositions,
  closeParenExpected,
  numericVariableExpected,
  numericExpressionExpected,
  numericFunctionExpected,
  duplicateSymbol,
  endVarExpected,
  pointerExpressionExpected,
  stringExpressionExpected,
  booleanExpressionExpected,
  charExpressionExpected,
  unknownType,
  tokenExpected,
  stringVariableExpected,
  stringFunctionExpected,
  constantAssigned,
  variableExpected,
  functionFailed,
  operatorExpected,
  booleanFunctionExpected,
  booleanVariableExpected,
  endIfExpected,
  lastLoopNotWhile,
  endWhileExpected,
  toOrDowntoExpected,
  lastLoopNotFor,
  endForExpected,
  lastLoopNotRepeat,
  fileVariableExpected,
  procedureNotImplemented,
  unreadableType,
  unknownLoopContinued,
  stringOrNumericExpected,
  pointerVariableExpected,
  pointerFunctionExpected,
  // One past the last: the size of the message table.
  count,
};


// The message of error `number`; numbers 1, 3, 4, 15 and 22 insert `text`.
// Any number outside 1..44 is "Unknown Error".
std::string errorMessage(int number, std::string_view text);
inline std::string errorMessage(ScriptError error, std::string_view text) {
  return errorMessage(static_cast<int>(error), text);
}

}  // namespace kvn
