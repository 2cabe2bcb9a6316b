// What `kavrin --check` knows of the names a statement reads, worked out
// from the script's text without running anything: the routines with the
// parameters and result a call of each reads (a script routine's from its
// header, read as the run reads it at the first call), and the types the
// declaration blocks and parameters give each name. A name given more than
// one type is uncertain: which one a lookup finds depends on the run.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "interp/body_reader.h"
#include "tables/value_type.h"
#include "tables/records.h"

namespace kvn {

class Interpreter;

struct CheckedParameter {
  std::string name;
  ValueType type = ValueType::none;
  bool byReference = false;
};

// What a call of a routine reads and gives.
struct RoutineShape {
  RoutineKind kind = RoutineKind::script;
  std::string name;  // in capitals
  std::vector<CheckedParameter> parameters;
  ValueType result = ValueType::none;
  bool known = true;  // false: its header does not read as the run reads it
  // A script routine's header line and its body: the place after the header.
  std::int32_t headerLine = 0;
  std::int32_t bodyLine = 0;
  int bodyColumn = 0;
};

// The types each name is declared with.
using DeclaredTypes = std::map<std::string, std::set<ValueType>>;

// The routines of a loaded script by name (built-ins, file procedures,
// EXTERNAL and script routines).
std::map<std::string, RoutineShape> routineShapes(Interpreter& interpreter, std::span<const std::string> lines);

// Reads a script or EXTERNAL routine's header from line `line` of the
// `lineCount` lines as the run's header reading does (the parameters and
// the result into `shape`); false where that reading would fail or the
// text ends first.
bool readRoutineHeader(const LineSource& lines, std::int32_t lineCount, RoutineShape& shape, std::int32_t line);

// The names declared `name : TYPE` in the declaration blocks among
// `tokens` (LOCAL or VAR blocks into `locals`, GLOBAL ones into
// `globals`; every block into `globals` when `locals` is null).
void collectDeclarations(std::span<const BodyToken> tokens, DeclaredTypes* locals, DeclaredTypes& globals);

// The tokens of `lines` from `firstLine` on, up to and with the first
// token of `lastLine` when it is the routine's end keyword; what the
// scan reads before a scan error.
std::vector<BodyToken> readTokens(std::span<const std::string> lines, std::int32_t firstLine, std::int32_t lastLine,
                                  bool upToEnd);

// A word as the tables hold names: cut to the longest name.
std::string nameKey(const std::string& word);

}  // namespace kvn
