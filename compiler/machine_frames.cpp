// The machine's frames: how a compiled routine is entered and left, its
// variables placed in the variable table when the text path is to see
// them, and the calls a program makes.
#include <cstring>

#include "compiler/compiled_routines.h"
#include "compiler/machine.h"
#include "compiler/values.h"
#include "interp/interpreter.h"
#include "platform/invariant.h"
#include "platform/runtime_error.h"
#include "platform/stop_signals.h"

namespace kvn {

// ---- storage ----

// A call's PCHARs, made anew in its storage (takeStorage).
void ProgramMachine::constructPchars(ActiveFrame& frame) {
  const Program& program = *frame.program;
  auto* pchars = reinterpret_cast<PcharStorage*>(reinterpret_cast<std::uint64_t*>(frame.slots) + program.slots.size() +
                                                 static_cast<std::size_t>(program.cells));
  for (std::int32_t k = 0; k < program.pchars; ++k) new (&pchars[k]) PcharStorage();
}

// ---- frames ----

void ProgramMachine::pushFrame(CompiledRoutine& routine, CallFrame& callFrame, FrameEntry entry) {
  const Program& program = *routine.program;
  std::int32_t numberBase = 0;
  std::int32_t textBase = 0;
  if (!frames_.empty()) {
    const ActiveFrame& below = frames_.back();
    numberBase = below.numberBase + below.program->numberRegisters;
    textBase = below.textBase + below.program->textRegisters;
  }
  ActiveFrame& frame = frames_.push();
  frame.program = &program;
  frame.routine = &routine;
  frame.callFrame = &callFrame;
  frame.plain = false;
  frame.pc = program.code.data();
  frame.entry = entry;
  frame.liveSlots = program.parameterCount;
  frame.numberBase = numberBase;
  frame.textBase = textBase;
  takeStorage(frame);
  fitRegisters(frame);
}

void ProgramMachine::growRegisters(std::size_t numbers, std::size_t texts) {
  numbers_.reserve(numbers);
  if (texts_.size() < texts) texts_.resize(texts);
  for (ActiveFrame& frame : frames_) {
    frame.numbers = numbers_.data() + frame.numberBase;
    frame.texts = texts_.data() + frame.textBase;
  }
}

// The frame's end: its storage goes back.
void ProgramMachine::dropFrame() {
  ActiveFrame& frame = frames_.back();
  interpreter_.unplacedVariables_ -= frame.unplacedVariables;
  KAVRIN_INVARIANT(interpreter_.unplacedVariables_ >= 0);
  const Program& program = *frame.program;
  if (program.pchars != 0) {
    auto* pchars = reinterpret_cast<PcharStorage*>(reinterpret_cast<std::uint64_t*>(frame.slots) + program.slots.size() +
                                                   static_cast<std::size_t>(program.cells));
    for (std::int32_t k = 0; k < program.pchars; ++k) pchars[k].~PcharStorage();
  }
  storage_.giveBack(frame.storage);
  frames_.pop();
}

// Counts `count` more variables of the frame as in the table. Where the
// table could not hold them, every frame is placed, the table's own
// limit then raising run-time error 214 where the text path raises it.
void ProgramMachine::countVariables(ActiveFrame& frame, int count) {
  if (frame.placed) return;
  if (!interpreter_.variablesFit(static_cast<std::size_t>(count))) {
    placeAll();
    return;
  }
  frame.unplacedVariables += count;
  interpreter_.unplacedVariables_ += count;
}

void ProgramMachine::place(ActiveFrame& frame) {
  if (frame.placed) return;
  Interpreter& in = interpreter_;
  const VarRecord kept = in.varTable->current();
  const Program& program = *frame.program;
  interpreter_.unplacedVariables_ -= frame.unplacedVariables;
  frame.unplacedVariables = 0;
  frame.placed = true;
  frame.plain = false;
  for (int s = 0; s < frame.liveSlots; ++s) {
    const Slot& slot = program.slots[static_cast<std::size_t>(s)];
    if (slot.textStored) continue;
    VarRecord& record = in.varTable->current();
    record = VarRecord{};
    record.level = static_cast<std::int16_t>(frame.level);
    record.name = slot.name;
    record.value = StoredValue(slot.type, frame.slots[static_cast<std::size_t>(s)]);
    VarRecord earlier;
    in.varTable->putReplacing(earlier);  // a parameter of the same name before: the later one holds it
    if (frame.callFrame != nullptr) frame.callFrame->localNames.putByName(slot.name.view());
  }
  in.varTable->current() = kept;
  in.localsChanged(frame.level);
}

void ProgramMachine::placeAll() {
  for (ActiveFrame& frame : frames_) place(frame);
}

void ProgramMachine::declareLocal(std::int32_t slot, std::int32_t placeIndex) {
  ActiveFrame& frame = frames_.back();
  Interpreter& in = interpreter_;
  frame.liveSlots = slot + 1;
  const Place& where = frame.program->places[static_cast<std::size_t>(placeIndex)];
  if (!frame.placed) {
    if (!in.variablesFit(1)) {
      standAt(*frame.program, where);
      faultProgram_ = nullptr;
    }
    countVariables(frame, 1);
    return;
  }
  const Slot& declared = frame.program->slots[static_cast<std::size_t>(slot)];
  standAt(*frame.program, where);
  faultProgram_ = nullptr;
  VarRecord& record = in.varTable->current();
  record = VarRecord{};
  record.level = static_cast<std::int16_t>(frame.level);
  record.name = declared.name;
  record.value = StoredValue(declared.type, frame.slots[static_cast<std::size_t>(slot)]);
  in.varTable->put();
  in.localsChanged(frame.level);
  if (frame.callFrame != nullptr) frame.callFrame->localNames.putByName(declared.name.view());
}

// The text path's frame of a call between compiled routines, pushed when
// the text path is to run in the call (the frame is the innermost one);
// its list of names holds the variables placed so far.
void ProgramMachine::ensureCallFrame(ActiveFrame& frame) {
  if (frame.callFrame != nullptr) return;
  Interpreter& in = interpreter_;
  const Program& program = *frame.program;
  CallFrame& callFrame = in.calls_.pushFrame(program.routineName, program.resultType, in.loops_.depth());
  callFrame.routineIndex = program.routineIndex;
  if (frame.placed) {
    for (int s = 0; s < frame.liveSlots; ++s) callFrame.localNames.putByName(program.slots[static_cast<std::size_t>(s)].name.view());
  }
  frame.callFrame = &callFrame;
  frame.plain = false;
}

// The end of a call placed with no frame of the text path's: its
// variables leave the table (they are the call's own storage).
void ProgramMachine::dropPlacedVariables(ActiveFrame& frame) {
  if (!frame.placed) return;
  Interpreter& in = interpreter_;
  const Program& program = *frame.program;
  VarRecord removed;
  for (int s = 0; s < frame.liveSlots; ++s) {
    in.varTable->takeByKey(static_cast<std::int16_t>(frame.level), program.slots[static_cast<std::size_t>(s)].name.view(),
                           removed);
  }
  in.localsChanged(frame.level);
}

// ---- entries ----

// A call from the text path: the arguments it evaluated are copied into
// the frame's own storage (a by-reference one is its variable's), then
// the call goes on as the text path's own: one level deeper, the position
// to return to saved.
void ProgramMachine::runCalled(CompiledRoutine& routine, CallFrame& callFrame, ArgumentFrame& arguments) {
  Interpreter& in = interpreter_;
  pushFrame(routine, callFrame, FrameEntry::textCall);
  const std::size_t bottom = frames_.size() - 1;
  try {
    ActiveFrame& frame = frames_.back();
    frame.level = in.callDepth + 1;
    const Program& program = *frame.program;
    for (std::size_t j = 0; j < arguments.scriptArguments.size(); ++j) {
      const ScriptArgument& argument = arguments.scriptArguments[j];
      const Slot& slot = program.slots[j];
      void*& address = frame.slots[j];
      if (slot.byReference) {
        address = argument.value.address();
      } else if (slot.type == ValueType::string) {
        std::memcpy(address, argument.value.address(), limits::stringLength + 1);
      } else if (slot.type == ValueType::pchar) {
        auto& pchar = *static_cast<PcharStorage*>(address);
        auto& source = argument.value.pchar();
        pchar.text.swap(source.text);
        pchar.present = source.present;
      } else {
        std::memcpy(address, argument.value.address(), sizeof(NumberStorage));
      }
    }
    arguments.scriptArguments.clear();
    countVariables(frame, program.distinctParameters);
  } catch (...) {
    dropFrame();
    throw;
  }
  ++in.callDepth;
  in.pushPosition();
  execute(bottom);
}

void ProgramMachine::runOutermost(CompiledRoutine& routine, CallFrame& callFrame) {
  pushFrame(routine, callFrame, FrameEntry::outermost);
  frames_.back().level = 0;
  execute(frames_.size() - 1);
}

// ---- calls a program makes ----

// A routine with no program is run by the text path, its arguments made
// as the text path's own call makes them.
void ProgramMachine::callThroughText(const CallSite& site) {
  Interpreter& in = interpreter_;
  const ActiveFrame& caller = frames_.back();
  ArgumentFrame& arguments = in.calls_.pushArguments();
  arguments.parameters = in.parameterLists_.of(site.record, *in.prmTable, in.routineGeneration_);
  const double* n = caller.numbers;
  std::string* t = caller.texts;
  for (std::size_t j = 0; j < site.arguments.size(); ++j) {
    const ArgumentSource& source = site.arguments[j];
    const PrmRecord& parameter = (*arguments.parameters)[j];
    ScriptArgument argument;
    argument.parameter = &parameter;
    switch (source.kind) {
      case ArgumentSource::Kind::localVariable:
      case ArgumentSource::Kind::globalVariable:
        argument.value = StoredValue(
            parameter.valueType,
            variableAddress(caller, source.kind == ArgumentSource::Kind::globalVariable, source.index));
        break;
      case ArgumentSource::Kind::number:
        argument = in.temporaryArgument(parameter, arguments);
        storeValue(static_cast<std::uint8_t>(parameter.valueType), argument.value.address(), n[source.index]);
        break;
      case ArgumentSource::Kind::text:
        argument = in.temporaryArgument(parameter, arguments);
        storeText(static_cast<std::uint8_t>(parameter.valueType), argument.value.address(), t[source.index]);
        break;
    }
    arguments.scriptArguments.push_back(argument);
  }
  standAtInstruction(caller.pc - 1);
  faultProgram_ = nullptr;
  PrcRecord routine = site.record;
  in.runScriptRoutine(routine, &arguments, false);
  in.popArgumentFrame();
}

// A registered function: its arguments in the call area's slots, as
// bindSlotArgument makes them, then its callback.
void ProgramMachine::callLibrary(const CallSite& site) {
  Interpreter& in = interpreter_;
  const ActiveFrame& caller = frames_.back();
  const double* n = caller.numbers;
  std::string* t = caller.texts;
  if (temporaries_.size() < site.arguments.size()) temporaries_.resize(site.arguments.size());
  std::vector<StoredValue>& slots = in.callArea.arguments;
  slots.resize(site.arguments.size());
  for (std::size_t j = 0; j < site.arguments.size(); ++j) {
    const ArgumentSource& source = site.arguments[j];
    ArgumentTemporary& temporary = temporaries_[j];
    const auto type = static_cast<std::uint8_t>(source.type);
    switch (source.kind) {
      case ArgumentSource::Kind::localVariable:
      case ArgumentSource::Kind::globalVariable:
        slots[j] = StoredValue(source.type, variableAddress(caller, source.kind == ArgumentSource::Kind::globalVariable,
                                                            source.index));
        break;
      case ArgumentSource::Kind::number:
        if (source.index < 0) {
          slots[j] = StoredValue(source.type, nullptr);
          break;
        }
        temporary.number.real = 0.0;
        storeValue(type, &temporary.number, n[source.index]);
        slots[j] = StoredValue(source.type, &temporary.number);
        break;
      case ArgumentSource::Kind::text:
        if (source.type == ValueType::string) {
          std::memset(temporary.string, 0, sizeof temporary.string);
          storeText(type, temporary.string, t[source.index]);
          slots[j] = StoredValue(source.type, temporary.string);
        } else if (source.type == ValueType::pchar) {
          storeText(type, &temporary.pchar, t[source.index]);
          slots[j] = StoredValue(source.type, &temporary.pchar);
        } else {
          temporary.number.real = 0.0;
          storeText(type, &temporary.number, t[source.index]);
          slots[j] = StoredValue(source.type, &temporary.number);
        }
        break;
    }
  }
  if (site.callback == nullptr) return;  // an EXTERNAL routine of a module not shipped: nothing more
  in.callArea.successFlag = 1;
  standAtInstruction(caller.pc - 1);
  site.callback(in);
  for (std::size_t j = 0; j < site.arguments.size(); ++j) {
    if (site.arguments[j].type == ValueType::pchar) clearStorage(ValueType::pchar, &temporaries_[j].pchar);
  }
  if (in.callArea.successFlag == 0) {
    faultProgram_ = nullptr;
    in.raise(ScriptError::functionFailed);
  }
}

}  // namespace kvn
