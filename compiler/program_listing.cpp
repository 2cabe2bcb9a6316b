#include "compiler/program_listing.h"

#include <cstdio>

namespace kvn {
namespace {

const char* opName(Op op) {
  switch (op) {
    case Op::number: return "number";
    case Op::loadLocal: return "loadLocal";
    case Op::loadGlobal: return "loadGlobal";
    case Op::add: return "add";
    case Op::subtract: return "subtract";
    case Op::multiply: return "multiply";
    case Op::divide: return "divide";
    case Op::remainder: return "remainder";
    case Op::power: return "power";
    case Op::addConstant: return "addConstant";
    case Op::subtractConstant: return "subtractConstant";
    case Op::multiplyConstant: return "multiplyConstant";
    case Op::negate: return "negate";
    case Op::compare: return "compare";
    case Op::compareConstant: return "compareConstant";
    case Op::both: return "both";
    case Op::either: return "either";
    case Op::exclusive: return "exclusive";
    case Op::invert: return "invert";
    case Op::sameTruth: return "sameTruth";
    case Op::otherTruth: return "otherTruth";
    case Op::text: return "text";
    case Op::loadLocalText: return "loadLocalText";
    case Op::loadGlobalText: return "loadGlobalText";
    case Op::indexLocalString: return "indexLocalString";
    case Op::indexGlobalString: return "indexGlobalString";
    case Op::concatenate: return "concatenate";
    case Op::compareTexts: return "compareTexts";
    case Op::storeLocal: return "storeLocal";
    case Op::storeGlobal: return "storeGlobal";
    case Op::storeLocalText: return "storeLocalText";
    case Op::storeGlobalText: return "storeGlobalText";
    case Op::appendLocalPchar: return "appendLocalPchar";
    case Op::appendGlobalPchar: return "appendGlobalPchar";
    case Op::clearLocal: return "clearLocal";
    case Op::declareLocal: return "declareLocal";
    case Op::jump: return "jump";
    case Op::jumpIfFalse: return "jumpIfFalse";
    case Op::jumpIfTrue: return "jumpIfTrue";
    case Op::forEnter: return "forEnter";
    case Op::forNext: return "forNext";
    case Op::checkDepth: return "checkDepth";
    case Op::call: return "call";
    case Op::callLibrary: return "callLibrary";
    case Op::result: return "result";
    case Op::resultText: return "resultText";
    case Op::setResult: return "setResult";
    case Op::setResultText: return "setResultText";
    case Op::endRoutine: return "endRoutine";
    case Op::writeNumber: return "writeNumber";
    case Op::writeText: return "writeText";
    case Op::writeNewLine: return "writeNewLine";
    case Op::fromText: return "fromText";
    case Op::leave: return "leave";
    case Op::raise: return "raise";
    case Op::move: return "move";
    case Op::convert: return "convert";
    case Op::checkChar: return "checkChar";
    case Op::stepLocal: return "stepLocal";
    case Op::stepGlobal: return "stepGlobal";
    case Op::endOfLocalFile: return "endOfLocalFile";
    case Op::endOfGlobalFile: return "endOfGlobalFile";
  }
  return "?";
}

}  // namespace

std::string listProgram(const Program& program, std::string_view name) {
  std::string out = "program " + std::string(name) + ": " + std::to_string(program.code.size()) + " instructions, " +
                    std::to_string(program.numberRegisters) + " number and " +
                    std::to_string(program.textRegisters) + " text registers\n";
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
