// `kavrin --check`'s reading of statements: every statement of a routine,
// one after another whatever branch it stands in, read by the grammar the
// run reads it with (the statements of interp/statements/, the
// expressions of interp/expressions.cpp), the
// types of names from their declarations. Where a run would stop with a
// script error, the finding is that error as the run reports it: its
// number, message and the token it found. Nothing is reported where it
// is not certain: a statement that reads a name declared nowhere (a
// warning of its own), a name of more than one declared type, a call of a
// routine whose header the run could not read, or that runs past the
// routine's lines is left unread, and the reading goes on at the next
// line that begins a statement.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "interp/check_scope.h"
#include "interp/script_check.h"

namespace kvn {

struct StatementScope {
  const std::map<std::string, RoutineShape>* routines = nullptr;
  const DeclaredTypes* globals = nullptr;
  DeclaredTypes locals;  // the routine's parameters and declarations
  std::string routineName;
  ValueType resultType = ValueType::none;
};

// The script errors of the statements among `tokens`, a routine's body
// up to and with its end keyword.
void checkStatements(std::span<const BodyToken> tokens, const StatementScope& scope,
                     std::vector<CheckFinding>& findings);

// The script errors of the global declaration block that begins `tokens`
// (read up to its ENDVAR).
void checkGlobalBlock(std::span<const BodyToken> tokens, const StatementScope& scope,
                      std::vector<CheckFinding>& findings);

}  // namespace kvn
