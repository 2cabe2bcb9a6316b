// The way back from a program to the text path, at a statement: the
// frame's variables placed in the variable table, the loops open around
// the statement put in the loop table as the text path keeps them, and
// the text path's blocks opened around the statement as they would stand
// there, so that the text path reads on from the statement exactly as if
// it had read the routine from its start. A statement read from its text
// in the middle of a program goes the same way, for one statement.
#include <algorithm>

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
  if (entry == FrameEntry::compiledCall) in.pushPosition();  // what endRoutine goes back through
  standAt(program, program.places[static_cast<std::size_t>(start.before)]);
  in.resumeRoutine(blocks);
  dropFrame();
  if (entry != FrameEntry::compiledCall) return true;
  if (in.flow == Flow::leaveRoutine) in.flow = Flow::normal;
  return false;
}

void ProgramMachine::runFromText(std::int32_t index) {
  Interpreter& in = interpreter_;
  const std::size_t at = frames_.size() - 1;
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
      frame.block->addresses[static_cast<std::size_t>(s)] = in.varTable->current().value.address();
    }
  }
  frame.liveSlots = start.firstDeclared + start.declaredCount;
}

bool ProgramMachine::takeOverLoop(CompiledRoutine&, CallFrame&) { return false; }

}  // namespace kvn
