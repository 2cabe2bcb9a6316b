// A function's body as its remembered statements found it, for calls from
// compiled expressions: a chain of guards, each `IF test THEN RETURN value
// ENDIF`, and a last `RETURN value`, after the guards or in the ELSE
// branch of the last of them. A call of such a function runs the
// chain straight from the remembered statements, without the statement
// loop, the return position or reading anything: the tests and values
// from their compiled forms, the parameters read from the call's own
// storage. What the chain leaves is what running the statements leaves.
//
// Every statement of the chain is checked as it is reached, as the
// statement loop checks it; where one cannot be run from what was
// remembered, the call goes on from that statement as the statement loop
// runs it (interp/routine_programs.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "interp/back_off.h"

namespace kvn {

struct RememberedStatement;
struct RememberedSkip;

// `IF test THEN RETURN value ENDIF`: the IF, the RETURN its THEN branch
// starts with, and where passing over that branch ends (after ENDIF, or
// after ELSE for the last guard).
struct ProgramGuard {
  const RememberedStatement* test = nullptr;
  const RememberedStatement* value = nullptr;
  const RememberedSkip* skip = nullptr;
};

struct RoutineProgram {
  bool ready = false;
  BackOff learning{64};
  // What every statement of the chain was last found usable under: the
  // interpreter's revision of remembered work, the routine table's and the
  // globals' generations; the deepest nesting of parentheses among them.
  std::uint64_t checkedRevision = 0;
  std::uint64_t checkedRoutines = 0;
  std::uint64_t checkedGlobals = 0;
  int parenDepth = 0;
  // The shape of the routine's level with its parameters bound, which
  // every expression of the chain was compiled for.
  std::uint32_t levelShape = 0;
  std::vector<ProgramGuard> guards;
  const RememberedStatement* result = nullptr;  // the last RETURN
  bool resultInElse = false;                    // it begins the last guard's ELSE branch
};

}  // namespace kvn
