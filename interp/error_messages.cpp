/*
 * Builds the text of a numbered error from a constant table indexed by that number, joining in the
 * caller's word for the few errors that name one. The table's order has to follow the ScriptError
 * values, since the number itself is the index; an entry out of place would give every error
 * between the two positions a wrong message.
 */
#include "interp/error_messages.h"

#include <array>

namespace kvn {
namespace {

// Fixed texts by number; the entries of the five numbers that take a text
// hold the part after it (before it for 1, 3 and 4: see errorMessage).
constexpr std::array<std::string_view, static_cast<std::size_t>(ScriptError::count)> kMessages = {
    "",
    " not defined.",
    "Module Keyword or Name is Expected.",
    " Could not be loaded.",
    " Not Found.",
    "String is not terminated on this line.",
    "Improper place for \".\".",
    "Multiple E characters are not allowed.",
    "Syntax Error or Illegal statement.",
    "Remark not closed before end of file.",
    "Internal : Unbalanced Push/Pop position.",
    "Expecting \")\" Character.",
    "Variable Type Mismatch, Numeric expected.",
    "Expression Type Mismatch, Numeric expected.",
    "Function Type Mismatch, Numeric expected.",
    " - Duplicate Symbol Definition.",
    "EndVar Token Expected.",
    "Expression Type Mismatch, Pointer expected.",
    "Expression Type Mismatch, String expected.",
    "Expression Type Mismatch, Boolean expected.",
    "Expression Type Mismatch, Char expected.",
    "Unknown Type",
    " Expected.",
    "Variable Type Mismatch, String expected.",
    "Function Type Mismatch, String expected.",
    "Can not assign a value to a constant.",
    "Variable Expected.",
    "Function Execution Failed.",
    "Opeartor Expected.",
    "Function Type Mismatch, Boolean expected.",
    "Var Type Mismatch, Boolean expected.",
    "Endif Expected.",
    "Un-Balanced Loop/Call - Last Was Not While.",
    "EndWhile or WEND Expected.",
    "To or Downto Expected.",
    "Un-Balanced Loop/Call - Last Was Not For.",
    "EndFor Expected.",
    "Un-Balanced Loop/Call - Last Was Not Repeat.",
    "Variable Type Mismatch, File expected.",
    "SysProc Not Implemented Yet.",
    "Can Not Read This Variable Type.",
    "Can Not Continue Un-recognized Loop.",
    "String or Numeric Expression expected.",
    "Variable Type Mismatch, Pointer expected.",
    "Function Type Mismatch, Pointer expected.",
};

}  // namespace

// For the numbers without a case of their own `text` is ignored, so callers may pass anything
// there.
std::string errorMessage(int number, std::string_view text) {
  // Rejects 0 as well, although the table has an empty entry there to keep index and number equal.
  // Negative numbers must be turned away before the cast to an unsigned index.
  if (number < 1 || number >= static_cast<int>(kMessages.size())) return "Unknown Error";
  const std::string_view fixed = kMessages[static_cast<std::size_t>(number)];
  // The range check has to come before this cast: the enum is one byte wide, so 257 would turn
  // into 1.
  switch (static_cast<ScriptError>(number)) {
    case ScriptError::procedureNotDefined:
      // The space after the inserted word comes from the table entry: error 1 with FOO gives
      // "Procedure FOO not defined."
      return "Procedure " + std::string(text) + std::string(fixed);
    case ScriptError::moduleNotLoaded:
      return "Module " + std::string(text) + std::string(fixed);
    case ScriptError::dynamicFunctionNotFound:
      return "Dynamic Function " + std::string(text) + std::string(fixed);
    case ScriptError::duplicateSymbol:
    case ScriptError::tokenExpected:
      // The text comes first with no lead word, so error 22 with THEN gives "THEN Expected."
      return std::string(text) + std::string(fixed);
    default:
      return std::string(fixed);
  }
}

}  // namespace kvn
