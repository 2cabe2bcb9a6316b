/*
 * Turns the words of an object statement into checked values. nextObjectParameter picks the next
 * keyword through the table, then the parser calls the reading functions for its values in source
 * order; a bad word ends the run through scanner.error, which does not return.
 */
#include "objc/parameter_values.h"

#include <string>

#include "objc/number_text.h"

namespace kvn::qel {

int nextObjectParameter(SourceScanner& scanner, paramTable& table, std::string_view statement) {
  // Only peeked at, so that the caret of an error report stands before the offending word.
  const std::string word = scanner.lookAhead(true);
  int index = 0;
  if (!table.inPrmTable(word, index)) {
    if (word == "END-OBJECT") scanner.nextCommandWord(true);
    if (word.empty() || word == "END-OBJECT") return 0;
    scanner.error(ExitCode::definitionError, "Wrong parameter to " + std::string(statement) + " statement");
  }
  if (table.found(index)) scanner.error(ExitCode::commandError, "multiple " + word + " parameters are not allowed");
  table.found(index) = true;
  scanner.nextCommandWord(true);
  return index;
}

std::uint16_t readPointNumber(SourceScanner& scanner, std::string_view message) {
  std::int64_t value = 0;
  if (!parseInteger(scanner.nextCommandWord(true), value) || value < 0 || value > 0xFFFF) {
    scanner.error(ExitCode::definitionError, message);
  }
  return static_cast<std::uint16_t>(value);
}

double readCoordinate(SourceScanner& scanner, std::string_view message) {
  double value = 0.0;
  if (!parseReal(scanner.nextCommandWord(true), value)) scanner.error(ExitCode::definitionError, message);
  return value;
}

void checkObjectName(const SourceScanner& scanner, const std::string& name) {
  // The length 3 is given because the set contains a NUL, at which a plain literal would end.
  if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    scanner.error(ExitCode::definitionError, "Object name " + name + " is not a valid file name, Aborting");
  }
}

}  // namespace kvn::qel
