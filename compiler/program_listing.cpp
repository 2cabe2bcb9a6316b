/*
 * Renders a compiled program as text: a summary line, then one row for each instruction in code
 * order, with its name and place looked up.
 */
#include "compiler/program_listing.h"

#include <cstdio>

namespace kvn {
namespace {

const char* opName(Op op) {
  // Expanded from the same list as Op, so an enumerator's value is the index of its own name.
  static const char* const names[] = {
#define KAVRIN_OP_TEXT(name) #name,
      KAVRIN_INSTRUCTIONS(KAVRIN_OP_TEXT)
#undef KAVRIN_OP_TEXT
  };
  return names[static_cast<std::size_t>(op)];
}

}  // namespace

std::string listProgram(const Program& program, std::string_view name) {
  std::string out = "program " + std::string(name) + ": " + std::to_string(program.code.size()) + " instructions, " +
                    std::to_string(program.numberRegisters) + " number and " +
                    std::to_string(program.textRegisters) + " text registers\n";
  // The name column pads to 18 but never cuts: a 30-character name such as
  // jumpUnlessLocalConstantBoolean shifts its row right and still fits here, newline included.
  char line[160];
  for (std::size_t pc = 0; pc < program.code.size(); ++pc) {
    const Instruction& i = program.code[pc];
    const Place& place = program.places[static_cast<std::size_t>(i.place)];
    std::snprintf(line, sizeof line, "%5zu  %-18s x=%-3d a=%-5d b=%-5d c=%-5d  @%d:%d\n", pc, opName(i.op), i.x, i.a,
                  i.b, i.c, place.line, place.pos);
    out += line;
  }
  return out;
}

}  // namespace kvn
