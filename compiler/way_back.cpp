// The way back from a program to the text path, at a statement: the
// frame's variables placed in the variable table, the loops open around
// the statement put in the loop table as the text path keeps them, and
// the text path's blocks opened around the statement as they would stand
// there, so that the text path reads on from the statement exactly as if
// it had read the routine from its start. A statement read from its text
// in the middle of a program goes the same way, for one statement.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "compiler/compiled_routines.h"
#include "compiler/machine.h"
#include "interp/interpreter.h"
#include "platform/invariant.h"

namespace kvn {
namespace {

int loopKeyword(Construct::Kind kind) {
  switch (kind) {
    case Construct::Kind::whileLoop: return tok::kwWhile;
    case Construct::Kind::forLoop: return tok::kwFor;
    default: return tok::kwRepeat;
  }
}

OpenBlock::Kind blockKind(Construct::Kind kind) {
  switch (kind) {
    case Construct::Kind::thenBranch: return OpenBlock::Kind::thenBranch;
    case Construct::Kind::elseBranch: return OpenBlock::Kind::elseBranch;
    default: return OpenBlock::Kind::caseBranch;
  }
}

}  // namespace

bool ProgramMachine::leaveToText(std::int32_t index) {
  Interpreter& in = interpreter_;
  ActiveFrame& frame = frames_.back();
  const Program& program = *frame.program;
  const StatementStart& start = program.statements[static_cast<std::size_t>(index)];
  ensureCallFrame(frame);
  place(frame);
  std::vector<std::int32_t> open;
  for (std::int32_t c = start.construct; c >= 0; c = program.constructs[static_cast<std::size_t>(c)].parent) {
    open.push_back(c);
  }
  std::reverse(open.begin(), open.end());
  std::vector<OpenBlock> blocks;
  const double* n = numbers_.data() + frame.numberBase;
  for (const std::int32_t c : open) {
    const Construct& construct = program.constructs[static_cast<std::size_t>(c)];
    if (!construct.isLoop()) {
      blocks.push_back(OpenBlock{blockKind(construct.kind), frame.callFrame->loopBase + construct.loopsOutside});
      continue;
    }
    LoopRecord loop{};
    loop.level = static_cast<std::int16_t>(in.loops_.open());
    loop.kind = static_cast<std::int16_t>(loopKeyword(construct.kind));
    loop.startLine = static_cast<std::uint16_t>(construct.startLine);
    loop.startPosition = static_cast<std::int16_t>(construct.startPos);
    if (construct.kind != Construct::Kind::repeatLoop) {
      loop.endLine = static_cast<std::uint16_t>(construct.endLine);
      loop.endPosition = static_cast<std::int16_t>(construct.endPos);
    }
    if (construct.kind == Construct::Kind::forLoop) {
      loop.limit = n[construct.limitRegister];
      loop.step = n[construct.stepRegister];
      const auto variable = static_cast<std::size_t>(construct.variable);
      loop.varLevel = static_cast<std::int16_t>(construct.globalVariable ? -1 : frame.level);
      loop.varName = construct.globalVariable ? program.globals[variable].name : program.slots[variable].name;
    }
    in.loops_.table().current() = loop;
    in.loops_.table().put();
  }
  const FrameEntry entry = frame.entry;
  faultProgram_ = nullptr;
  if (entry == FrameEntry::compiledCall) in.pushPosition();  // what endRoutine goes back through
  standAt(program, program.places[static_cast<std::size_t>(start.before)]);
  const std::size_t depth = frames_.size();
  in.resumeRoutine(blocks);
  KAVRIN_INVARIANT(frames_.size() == depth);  // the text path's calls have ended
  dropFrame();
  if (entry != FrameEntry::compiledCall) return true;
  if (in.flow == Flow::leaveRoutine) in.flow = Flow::normal;
  return false;
}

void ProgramMachine::runFromText(std::int32_t index) {
  Interpreter& in = interpreter_;
  const std::size_t at = frames_.size() - 1;
  faultProgram_ = nullptr;
  ensureCallFrame(frames_[at]);
  place(frames_[at]);
  const Program& program = *frames_[at].program;
  const StatementStart& start = program.statements[static_cast<std::size_t>(index)];
  standAt(program, program.places[static_cast<std::size_t>(start.before)]);
  in.nextToken();
  in.statementStarting();
  in.dispatchStatement();
  KAVRIN_INVARIANT(in.flow == Flow::normal);
  KAVRIN_INVARIANT(in.scanner_.lineNumber == start.endLine && in.scanner_.linePos == start.endPos);
  ActiveFrame& frame = frames_[at];
  if (start.firstDeclared < 0) return;
  // The block declared its variables from its text: the table holds them.
  for (std::int32_t s = start.firstDeclared; s < start.firstDeclared + start.declaredCount; ++s) {
    const Slot& slot = program.slots[static_cast<std::size_t>(s)];
    if (in.varTable->findByKey(static_cast<std::int16_t>(frame.level), slot.name.view())) {
      frame.slots[static_cast<std::size_t>(s)] = in.varTable->current().value.address();
    }
  }
  frame.liveSlots = start.firstDeclared + start.declaredCount;
}

// The loops the text path has open for the routine (its innermost just
// closed) must be the program's loops around the innermost one's, each
// with its start and, for FOR, its variable; the routine's variables must
// be those the program has there, of the same types, and no others. The
// program then takes the variables from the table (the routine's own from
// here on, in the table), the FOR loops' limits and steps from their
// records, and goes on with the next pass; the text path's records of
// the loops go, since the program keeps its loops itself.
bool ProgramMachine::takeOverLoop(CompiledRoutine& routine, CallFrame& callFrame) {
  Interpreter& in = interpreter_;
  const Program& program = *routine.program;
  LoopTable& table = in.loops_.table();
  const int base = callFrame.loopBase;
  const int depth = in.loops_.depth();
  if (depth <= base || !table.findByNumber(static_cast<std::int16_t>(depth))) return false;
  const LoopRecord innermost = table.current();
  std::int32_t loop = -1;
  for (std::size_t c = 0; c < program.constructs.size(); ++c) {
    const Construct& construct = program.constructs[c];
    if (construct.isLoop() && construct.startLine == innermost.startLine && construct.startPos == innermost.startPosition &&
        loopKeyword(construct.kind) == innermost.kind) {
      loop = static_cast<std::int32_t>(c);
      break;
    }
  }
  if (loop < 0 || program.loopResume[static_cast<std::size_t>(loop)] < 0) return false;
  std::vector<std::int32_t> loops;
  for (std::int32_t c = loop; c >= 0; c = program.constructs[static_cast<std::size_t>(c)].parent) {
    if (program.constructs[static_cast<std::size_t>(c)].isLoop()) loops.push_back(c);
  }
  std::reverse(loops.begin(), loops.end());
  if (static_cast<int>(loops.size()) != depth - base) return false;
  std::vector<LoopRecord> records;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    const Construct& construct = program.constructs[static_cast<std::size_t>(loops[k])];
    if (!table.findByNumber(static_cast<std::int16_t>(base + 1 + static_cast<int>(k)))) return false;
    const LoopRecord& record = table.current();
    if (record.kind != loopKeyword(construct.kind) || record.startLine != construct.startLine ||
        record.startPosition != construct.startPos) {
      return false;
    }
    if (construct.kind == Construct::Kind::forLoop) {
      const auto variable = static_cast<std::size_t>(construct.variable);
      const Name30& name = construct.globalVariable ? program.globals[variable].name : program.slots[variable].name;
      if (record.varLevel != (construct.globalVariable ? -1 : in.callDepth) || !(record.varName == name)) return false;
    }
    records.push_back(record);
  }
  // The variables.
  const Construct& at = program.constructs[static_cast<std::size_t>(loop)];
  std::set<std::string> names;
  for (int s = 0; s < at.liveSlots; ++s) {
    const Slot& slot = program.slots[static_cast<std::size_t>(s)];
    names.insert(std::string(slot.name.view()));
  }
  if (callFrame.localNames.size() != names.size()) return false;
  std::vector<void*> addresses(static_cast<std::size_t>(at.liveSlots), nullptr);
  for (int s = 0; s < at.liveSlots; ++s) {
    const Slot& slot = program.slots[static_cast<std::size_t>(s)];
    if (!in.varTable->findByKey(static_cast<std::int16_t>(in.callDepth), slot.name.view())) return false;
    const StoredValue& value = in.varTable->current().value;
    if (value.type() != slot.type) return false;
    addresses[static_cast<std::size_t>(s)] = value.address();
  }
  // Taken over: the routine's variables are the table's, those it
  // declares from here on the frame's.
  pushFrame(routine, callFrame, FrameEntry::resumed);
  ActiveFrame& frame = frames_.back();
  for (std::size_t s = 0; s < addresses.size(); ++s) frame.slots[s] = addresses[s];
  frame.level = in.callDepth;
  frame.liveSlots = at.liveSlots;
  frame.placed = true;
  frame.plain = false;
  frame.pc = program.code.data() + program.loopResume[static_cast<std::size_t>(loop)];
  for (std::size_t k = 0; k < loops.size(); ++k) {
    const Construct& construct = program.constructs[static_cast<std::size_t>(loops[k])];
    if (construct.kind != Construct::Kind::forLoop) continue;
    numbers_.data()[frame.numberBase + construct.limitRegister] = records[k].limit;
    numbers_.data()[frame.numberBase + construct.stepRegister] = records[k].step;
  }
  in.loops_.dropAbove(base);
  execute(frames_.size() - 1);
  return true;
}

}  // namespace kvn
