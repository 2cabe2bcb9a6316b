// The dispatch loop: each instruction does what reading its piece of the
// routine's text does; a fault is raised from the instruction's place.
#include "compiler/machine.h"

#include <cstring>

#include "compiler/compiled_routines.h"
#include "compiler/values.h"
#include "interp/interpreter.h"
#include "interp/relations.h"
#include "lang/number_text.h"
#include "platform/arithmetic.h"
#include "platform/console.h"
#include "platform/io_result.h"
#include "platform/runtime_error.h"
#include "platform/stop_signals.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

double truth(bool value) { return value ? 1.0 : 0.0; }

}  // namespace

ProgramMachine::ProgramMachine(Interpreter& interpreter, CompiledRoutines& routines)
    : interpreter_(interpreter), routines_(routines) {}

void ProgramMachine::reset() {
  while (!frames_.empty()) dropFrame();
  interpreter_.unplacedVariables_ = 0;
  faultProgram_ = nullptr;
}

bool ProgramMachine::faultPlace(std::int32_t& line, int& pos) const {
  if (faultProgram_ == nullptr) return false;
  const Program& program = *faultProgram_;
  const Place& place =
      program.places[static_cast<std::size_t>(program.code[static_cast<std::size_t>(faultPc_)].place)];
  line = place.line;
  pos = place.pos;
  return true;
}

// ---- where the text path stands ----

void ProgramMachine::standAt(const Program& program, const Place& place) {
  Interpreter& in = interpreter_;
  in.jumpTo(place.line, place.pos);
  in.scanner_.token = place.token;
  if (place.text >= 0) in.scanner_.tokenText = program.placeTexts[static_cast<std::size_t>(place.text)];
}

void ProgramMachine::standAtInstruction(std::int32_t pc) {
  const Program& program = *frames_.back().program;
  standAt(program, program.places[static_cast<std::size_t>(program.code[static_cast<std::size_t>(pc)].place)]);
}

void ProgramMachine::fault(std::int32_t pc, int code) {
  standAtInstruction(pc);
  faultProgram_ = nullptr;
  runtimeError(code);
}

void* ProgramMachine::variableAddress(const ActiveFrame& frame, bool global, std::int32_t index) const {
  const auto i = static_cast<std::size_t>(index);
  return global ? frame.program->globals[i].address : frame.block->addresses[i];
}

// ---- the loop ----

void ProgramMachine::execute(std::size_t bottom) {
  Interpreter& in = interpreter_;
  try {
    for (;;) {
      ActiveFrame& f = frames_.back();
      const Program& program = *f.program;
      const Instruction* code = program.code.data();
      double* n = numbers_.data() + f.numberBase;
      std::string* t = texts_.data() + f.textBase;
      void** slots = f.block->addresses.data();
      const GlobalRef* globals = program.globals.data();
      CallArea& area = in.callArea;
      std::int32_t pc = f.pc;
      faultProgram_ = &program;
      bool running = true;
      while (running) {
        const Instruction& i = code[pc++];
        switch (i.op) {
          case Op::number: n[i.a] = program.numbers[static_cast<std::size_t>(i.b)]; break;
          case Op::loadLocal: n[i.a] = readValue(i.x, slots[i.b]); break;
          case Op::loadGlobal: n[i.a] = readValue(i.x, globals[i.b].address); break;
          case Op::add:
            if (const ArithmeticFault e = roundedChecked(n[i.b] + n[i.c], n[i.a])) fault(pc - 1, e);
            break;
          case Op::subtract:
            if (const ArithmeticFault e = roundedChecked(n[i.b] - n[i.c], n[i.a])) fault(pc - 1, e);
            break;
          case Op::multiply:
            if (const ArithmeticFault e = roundedChecked(n[i.b] * n[i.c], n[i.a])) fault(pc - 1, e);
            break;
          case Op::addConstant:
            if (const ArithmeticFault e = roundedChecked(n[i.b] + program.numbers[static_cast<std::size_t>(i.c)], n[i.a])) {
              fault(pc - 1, e);
            }
            break;
          case Op::subtractConstant:
            if (const ArithmeticFault e = roundedChecked(n[i.b] - program.numbers[static_cast<std::size_t>(i.c)], n[i.a])) {
              fault(pc - 1, e);
            }
            break;
          case Op::multiplyConstant:
            if (const ArithmeticFault e = roundedChecked(n[i.b] * program.numbers[static_cast<std::size_t>(i.c)], n[i.a])) {
              fault(pc - 1, e);
            }
            break;
          case Op::divide:
            if (const ArithmeticFault e = quotientChecked(n[i.b], n[i.c], n[i.a])) fault(pc - 1, e);
            break;
          case Op::remainder:
            if (const ArithmeticFault e = remainderChecked(n[i.b], n[i.c], n[i.a])) fault(pc - 1, e);
            break;
          case Op::power:
            if (const ArithmeticFault e = powerChecked(n[i.b], n[i.c], n[i.a])) fault(pc - 1, e);
            break;
          case Op::negate: n[i.a] = negateReal(n[i.b]); break;
          case Op::compare: n[i.a] = truth(relationHolds(i.x, n[i.b], n[i.c])); break;
          case Op::compareConstant:
            n[i.a] = truth(relationHolds(i.x, n[i.b], program.numbers[static_cast<std::size_t>(i.c)]));
            break;
          case Op::both: n[i.a] = truth(n[i.b] != 0.0 && n[i.c] != 0.0); break;
          case Op::either: n[i.a] = truth(n[i.b] != 0.0 || n[i.c] != 0.0); break;
          case Op::exclusive: n[i.a] = truth((n[i.b] != 0.0) != (n[i.c] != 0.0)); break;
          case Op::invert: n[i.a] = truth(n[i.b] == 0.0); break;
          case Op::sameTruth: n[i.a] = truth((n[i.b] != 0.0) == (n[i.c] != 0.0)); break;
          case Op::otherTruth: n[i.a] = truth((n[i.b] != 0.0) != (n[i.c] != 0.0)); break;

          case Op::text:
            faultPc_ = pc - 1;
           t[i.a] = program.texts[static_cast<std::size_t>(i.b)]; break;
          case Op::loadLocalText:
            faultPc_ = pc - 1;
           readText(i.x, slots[i.b], t[i.a]); break;
          case Op::loadGlobalText:
            faultPc_ = pc - 1;
           readText(i.x, globals[i.b].address, t[i.a]); break;
          case Op::indexLocalString:
          case Op::indexGlobalString: {
            faultPc_ = pc - 1;
            const auto* storage = static_cast<const std::uint8_t*>(
                i.op == Op::indexLocalString ? slots[i.b] : globals[i.b].address);
            std::int32_t position = 0;
            if (truncatedChecked(n[i.c], position) != noFault) fault(pc - 1, runtime_codes::invalidFloatingOperation);
            if (position < 0 || position > static_cast<std::int32_t>(limits::stringLength)) {
              fault(pc - 1, runtime_codes::rangeCheck);
            }
            t[i.a].assign(1, static_cast<char>(storage[position]));
            break;
          }
          case Op::concatenate:
            faultPc_ = pc - 1;
           t[i.a] += t[i.b]; break;
          case Op::compareTexts: n[i.a] = truth(relationHolds(i.x, t[i.b], t[i.c])); break;

          case Op::storeLocal:
            if (!storeValue(i.x, slots[i.a], n[i.b])) fault(pc - 1, runtime_codes::invalidFloatingOperation);
            break;
          case Op::storeGlobal:
            if (!storeValue(i.x, globals[i.a].address, n[i.b])) fault(pc - 1, runtime_codes::invalidFloatingOperation);
            break;
          case Op::storeLocalText: storeText(i.x, slots[i.a], t[i.b]); break;
          case Op::storeGlobalText: storeText(i.x, globals[i.a].address, t[i.b]); break;
          case Op::appendLocalPchar:
          case Op::appendGlobalPchar: {
            faultPc_ = pc - 1;
            auto& pchar = *static_cast<PcharStorage*>(i.op == Op::appendLocalPchar ? slots[i.a] : globals[i.a].address);
            if (!pchar.present) pchar.text.clear();
            pchar.text += t[i.b];
            pchar.present = true;
            break;
          }
          case Op::clearLocal: clearStorage(program.slots[static_cast<std::size_t>(i.a)].type, slots[i.a]); break;
          case Op::declareLocal:
            f.pc = pc;
            faultPc_ = pc - 1;
            declareLocal(i.a, i.place);
            break;

          case Op::jump:
            if (i.a < pc) {
              endProgramOnStopSignal();
              if (in.countsStatements) in.statementStarting();
            }
            pc = i.a;
            break;
          case Op::jumpIfFalse:
            if (n[i.b] == 0.0) {
              if (i.a < pc) {
                endProgramOnStopSignal();
                if (in.countsStatements) in.statementStarting();
              }
              pc = i.a;
            }
            break;
          case Op::jumpIfTrue:
            if (n[i.b] != 0.0) pc = i.a;
            break;
          case Op::forEnter: {
            const Construct& loop = program.constructs[static_cast<std::size_t>(i.b)];
            const double value = readValue(static_cast<std::uint8_t>(loop.variableType),
                                           variableAddress(f, loop.globalVariable, loop.variable));
            const double limit = n[loop.limitRegister];
            if (!(n[loop.stepRegister] > 0.0 ? value <= limit : value >= limit)) pc = i.a;
            break;
          }
          case Op::forNext: {
            endProgramOnStopSignal();
            if (in.countsStatements) in.statementStarting();
            const Construct& loop = program.constructs[static_cast<std::size_t>(i.b)];
            const auto type = static_cast<std::uint8_t>(loop.variableType);
            void* storage = variableAddress(f, loop.globalVariable, loop.variable);
            const double step = n[loop.stepRegister];
            double value = 0.0;
            if (const ArithmeticFault e = roundedChecked(readValue(type, storage) + step, value)) fault(pc - 1, e);
            if (!storeValue(type, storage, value)) fault(pc - 1, runtime_codes::invalidFloatingOperation);
            value = readValue(type, storage);
            const double limit = n[loop.limitRegister];
            if (step > 0.0 ? value <= limit : value >= limit) pc = i.a;
            break;
          }

          case Op::checkDepth:
            if (in.callDepth >= Interpreter::maxCallDepth) fault(pc - 1, runtime_codes::stackOverflow);
            break;
          case Op::call: {
            f.pc = pc;
            faultPc_ = pc - 1;
            const CallSite& site = program.calls[static_cast<std::size_t>(i.a)];
            endProgramOnStopSignal();
            if (CompiledRoutine* callee = routines_.callStarting(site.record)) {
              callCompiled(site, *callee);
            } else {
              callThroughText(site);
            }
            running = false;
            break;
          }
          case Op::callLibrary:
            f.pc = pc;
            faultPc_ = pc - 1;
            callLibrary(program.calls[static_cast<std::size_t>(i.a)]);
            break;
          case Op::result:
            if (const ArithmeticFault e = readResult(i.x, area, n[i.a])) fault(pc - 1, e);
            break;
          case Op::resultText:
            faultPc_ = pc - 1;
           readResultText(i.x, area, t[i.a]); break;
          case Op::setResult:
            if (!storeResult(i.x, area, n[i.b])) fault(pc - 1, runtime_codes::invalidFloatingOperation);
            break;
          case Op::setResultText: storeResultText(i.x, area, t[i.b]); break;
          case Op::endRoutine:
            f.pc = pc;
            faultPc_ = pc - 1;
            if (f.placed) standAtInstruction(pc - 1);
            if (endFrame()) {
              faultProgram_ = nullptr;
              return;
            }
            running = false;
            break;

          case Op::writeNumber:
          case Op::writeText: {
            faultPc_ = pc - 1;
            const double width = i.c >= 0 ? n[i.c] : -1.0;
            std::string formatted;
            std::int32_t padTo = 0;
            if (width >= 0.0) {
              if (truncatedChecked(width, padTo) != noFault) fault(pc - 1, runtime_codes::invalidFloatingOperation);
            }
            if (i.op == Op::writeNumber) {
              formatted = width >= 0.0 ? formatWhole(n[i.b], 0) : formatReal(n[i.b]);
            }
            const std::string& text = i.op == Op::writeNumber ? formatted : t[i.b];
            if (width >= 0.0 && padTo > 0 && static_cast<std::size_t>(padTo) > text.size()) {
              consoleWrite(std::string(static_cast<std::size_t>(padTo) - text.size(), ' '));
              if (consoleFailed()) fault(pc - 1, io_codes::diskWriteError);
            }
            consoleWrite(text);
            if (consoleFailed()) fault(pc - 1, io_codes::diskWriteError);
            break;
          }
          case Op::writeNewLine:
            faultPc_ = pc - 1;
            consoleWrite("\n");
            if (consoleFailed()) fault(pc - 1, io_codes::diskWriteError);
            break;

          case Op::fromText:
            f.pc = pc;
            faultProgram_ = nullptr;
            runFromText(i.a);
            running = false;
            break;
          case Op::leave:
            f.pc = pc;
            faultProgram_ = nullptr;
            if (leaveToText(i.a)) {
              faultProgram_ = nullptr;
              return;
            }
            running = false;
            break;
          case Op::raise:
            faultProgram_ = nullptr;
            standAt(program, program.places[static_cast<std::size_t>(i.b)]);
            in.raise(static_cast<ScriptError>(i.a), program.texts[static_cast<std::size_t>(i.c)]);

          case Op::move: n[i.a] = n[i.b]; break;
          case Op::convert:
            if (!convertNumber(i.x, n[i.b], n[i.a])) fault(pc - 1, runtime_codes::invalidFloatingOperation);
            break;
          case Op::checkChar:
            if (t[i.a].size() != 1) {
              faultProgram_ = nullptr;
              standAtInstruction(pc - 1);
              in.raise(ScriptError::charExpressionExpected);
            }
            break;
          case Op::stepLocal:
          case Op::stepGlobal: {
            double amount = i.b >= 0 ? n[i.b] : 1.0;
            if (i.c != 0) amount = negateReal(amount);
            void* storage = i.op == Op::stepLocal ? slots[i.a] : globals[i.a].address;
            if (const ArithmeticFault e = stepNumber(i.x, storage, amount)) fault(pc - 1, e);
            break;
          }
          case Op::endOfLocalFile:
          case Op::endOfGlobalFile: {
            auto& file = *static_cast<TextFile*>(i.op == Op::endOfLocalFile ? slots[i.a] : globals[i.a].address);
            bool atEnd = false;
            if (const int e = file.atEnd(atEnd)) fault(pc - 1, e);
            area.booleanResult = atEnd ? 1 : 0;
            break;
          }
        }
      }
    }
  } catch (...) {
    faultProgram_ = nullptr;
    while (frames_.size() > bottom) dropFrame();
    throw;
  }
}

}  // namespace kvn
