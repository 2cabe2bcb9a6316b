// A compiled program as text, one instruction a line with its operands and
// its place: what the machine runs, for whoever needs to see it. A build
// with KAVRIN_LIST_PROGRAMS writes each program on standard error as it is
// compiled.
#pragma once

#include <string>
#include <string_view>

#include "compiler/program.h"

namespace kvn {

std::string listProgram(const Program& program, std::string_view name);

}  // namespace kvn
