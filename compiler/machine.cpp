// The dispatch loop: each instruction does what reading its piece of the
// routine's text does; a fault is raised from the instruction's place.
#include "compiler/machine.h"

#include <cstring>
#include <functional>
#include <string>

#include "compiler/compiled_routines.h"
#include "compiler/mathematics.h"
#include "compiler/values.h"
#include "interp/interpreter.h"
#include "interp/relations.h"
#include "interp/value_reading.h"
#include "lang/number_text.h"
#include "lang/text_functions.h"
#include "platform/arithmetic.h"
#include "platform/console.h"
#include "platform/invariant.h"
#include "platform/io_result.h"
#include "platform/runtime_error.h"
#include "platform/stop_signals.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

// Booleans share the number registers with numbers: a true one is kept as 1.0 and a false one as
// 0.0, and the handlers that use one as a truth test it against 0.0 rather than against 1.0.
double truth(bool value) { return value ? 1.0 : 0.0; }

// Whether a typed instruction's type name is REAL's, whose sums are rounded.
constexpr bool namesReal(const char* type) { return type[0] == 'R'; }

}  // namespace

// The label addresses exist only inside execute, so it is run once here with a special argument
// that makes it hand over its table and return. This has to come before the first call of thread,
// which reads handlers_.
ProgramMachine::ProgramMachine(Interpreter& interpreter, CompiledRoutines& routines)
    : interpreter_(interpreter), routines_(routines) {
  execute(kHandlerTable);
}

// Writes into the instructions the address of the code that runs them, so that dispatch is a
// single indirect jump with no table lookup. A program must pass through here before execute runs
// it, and the values of its ops must follow the order of KAVRIN_INSTRUCTIONS, which the table is
// built from.
void ProgramMachine::thread(Program& program) const {
  for (Instruction& instruction : program.code) instruction.handler = handlers_[static_cast<std::size_t>(instruction.op)];
}

// Empties the machine from the top frame down, then sets the shared count of unplaced variables to
// zero outright, so that nothing counted for an abandoned run takes room from the next one.
void ProgramMachine::reset() {
  while (!frames_.empty()) dropFrame();
  interpreter_.unplacedVariables_ = 0;
  faultProgram_ = nullptr;
}

// Tells where the running program stands from the instruction marked by KAVRIN_ALLOCATES. When no
// program is running, or the mark lies outside its code, it returns false and leaves line and pos
// untouched, so a caller must look at the result first.
bool ProgramMachine::faultPlace(std::int32_t& line, int& pos) const {
  if (faultProgram_ == nullptr) return false;
  const Program& program = *faultProgram_;
  // The instruction marked last, when it is the running program's.
  const Instruction* const code = program.code.data();
  // The mark may still point into another program's code, since many instructions do not set it.
  // The built-in < gives no specified answer for pointers into different arrays, while std::less
  // orders them all.
  const std::less<const Instruction*> before;
  if (before(faultAt_, code) || !before(faultAt_, code + program.code.size())) return false;
  const Place& place = program.places[static_cast<std::size_t>(faultAt_->place)];
  line = place.line;
  pos = place.pos;
  return true;
}

// ---- where the text path stands ----

void ProgramMachine::standAt(const Program& program, const Place& place) {
  // Puts the interpreter's scanner where reading the text would have brought it. The jump comes
  // first and the token is set after it, so that the place's own token is the one that stays.
  Interpreter& in = interpreter_;
  in.jumpTo(place.line, place.pos);
  in.scanner_.token = place.token;
  // A negative index means the place has no token text of its own; the scanner then keeps the text
  // it had.
  if (place.text >= 0) in.scanner_.tokenText = program.placeTexts[static_cast<std::size_t>(place.text)];
}

// The place is looked up in the top frame's program, so the instruction must belong to the running
// routine, and this must be called before that routine's frame is dropped.
void ProgramMachine::standAtInstruction(const Instruction* instruction) {
  const Program& program = *frames_.back().program;
  standAt(program, program.places[static_cast<std::size_t>(instruction->place)]);
}

// Raises a run-time error at an instruction. The scanner is moved there first, and faultProgram_
// is cleared so that faultPlace no longer answers from the mark. Handlers count on this not
// returning: remainderWhole divides straight after its check for zero.
void ProgramMachine::fault(const Instruction* instruction, int code) {
  standAtInstruction(instruction);
  faultProgram_ = nullptr;
  runtimeError(code);
}

// The counterpart of fault for errors of the script language: it goes through the interpreter's
// raise instead of runtimeError, and handlers likewise go on as if it does not return.
void ProgramMachine::scriptError(const Instruction* instruction, ScriptError error) {
  faultProgram_ = nullptr;
  standAtInstruction(instruction);
  interpreter_.raise(error);
}

// The same index means different things in the two cases: a global is numbered within the
// program's own list of references, a local within the frame's slots.
void* ProgramMachine::variableAddress(const ActiveFrame& frame, bool global, std::int32_t index) const {
  const auto i = static_cast<std::size_t>(index);
  return global ? frame.program->globals[i].address : frame.slots[i];
}

// ---- calls between compiled routines, and their ends ----

// A call made by a program of a routine that has one: the frames pushed
// and the arguments bound in one go, since every call between compiled
// routines comes this way.
[[gnu::always_inline]] inline void ProgramMachine::callCompiled(const CallSite& site, CompiledRoutine& callee) {
  Interpreter& in = interpreter_;
  const Program& program = *callee.program;
  // Room is made before any reference is taken, because caller is a reference into frames_ that is
  // still read after the callee's frame has been pushed.
  frames_.makeRoom();
  ActiveFrame& caller = frames_.back();
  ActiveFrame& frame = frames_.pushUnset();
  // What the binding below reads, read before it stores anything (a
  // byte stored may be anything to the compiler).
  const std::int32_t numberBase = caller.numberBase + caller.program->numberRegisters;
  // The callee's registers start just past the caller's: with a caller base of 10 and 6 text
  // registers in its program, the callee's base is 16. The caller's values therefore survive the
  // call.
  const std::int32_t textBase = caller.textBase + caller.program->textRegisters;
  const double* n = caller.numbers;
  std::string* t = caller.texts;
  void* const* callerSlots = caller.slots;
  const GlobalRef* callerGlobals = caller.program->globals.data();
  const ArgumentSource* argument = site.arguments.data();
  const ArgumentSource* const lastArgument = argument + site.arguments.size();
  const int level = in.callDepth + 1;
  frame.program = &program;
  frame.routine = &callee;
  frame.callFrame = nullptr;
  frame.pc = program.code.data();
  frame.entry = FrameEntry::compiledCall;
  // At the start just the parameters are live; declareLocal raises this as the routine reaches its
  // declarations.
  frame.liveSlots = program.parameterCount;
  frame.level = level;
  frame.unplacedVariables = 0;
  frame.placed = false;
  // A plain frame is one that endFrame may end by the short way. It stops being plain once it is
  // placed or gets a call frame, and the invariant in endFrame holds the flag to that.
  frame.plain = true;
  frame.numberBase = numberBase;
  frame.textBase = textBase;
  // The cells come with whatever an earlier call left in them, so the bindings below have to write
  // the whole of what the routine may read of its parameters.
  takeStorage(frame);
  void** slots = frame.slots;
  for (std::size_t j = 0; argument != lastArgument; ++argument, ++j) {
    // This is a reference to the slot itself. The local and global bindings point the slot at the
    // caller's variable, so the callee works on that variable directly; the other bindings write
    // through the slot into the callee's own cells.
    void*& address = slots[j];
    switch (argument->binding) {
      using Binding = ArgumentSource::Binding;
      // The caller's slot already holds an address, so a parameter that was itself passed by
      // reference is handed on as the address of the first variable, with no chain of references
      // to follow.
      case Binding::local: address = callerSlots[argument->index]; break;
      case Binding::global: address = callerGlobals[argument->index].address; break;
      case Binding::text: {
        std::string& text = t[argument->index];
        // The whole string area is zeroed first, so that the bytes past a short text are zero
        // instead of what an earlier call left in the cells.
        if (argument->type == ValueType::string) std::memset(address, 0, limits::stringLength + 1);
        storeText(static_cast<std::uint8_t>(argument->type), address, text);
        break;
      }
      // A number converted to the type, or a whole number of at most 31
      // bits, which a narrower type wraps as an assignment does.
      case Binding::real: *static_cast<double*>(address) = n[argument->index]; break;
      // The value goes through 32 bits because converting a double straight to a 16-bit type is
      // undefined when it does not fit. So 40000.0 becomes 40000 and then wraps to -25536.
      case Binding::integer:
        *static_cast<std::int16_t*>(address) = static_cast<std::int16_t>(static_cast<std::int32_t>(n[argument->index]));
        break;
      // Wraps the same way into the unsigned range: -1.0 becomes -1 and then 65535.
      case Binding::word:
        *static_cast<std::uint16_t*>(address) = static_cast<std::uint16_t>(static_cast<std::int32_t>(n[argument->index]));
        break;
      case Binding::longint: *static_cast<std::int32_t*>(address) = static_cast<std::int32_t>(n[argument->index]); break;
      case Binding::pointer: *static_cast<std::uint32_t*>(address) = static_cast<std::uint32_t>(n[argument->index]); break;
      // Stored as exactly 1 or 0, whatever nonzero number the register holds.
      case Binding::boolean: *static_cast<std::uint8_t*>(address) = n[argument->index] != 0.0 ? 1 : 0; break;
      // The low eight bits are kept: 300.0 is stored as 44.
      case Binding::byte:
        *static_cast<std::uint8_t*>(address) = static_cast<std::uint8_t>(static_cast<std::int32_t>(n[argument->index]));
        break;
    }
  }
  // This comes after the binding because the arguments are read through n and t, pointers into the
  // caller's registers taken before it. The dispatch loop looks its own pointers up again at
  // reload.
  fitRegisters(frame);
  const int count = program.distinctParameters;
  if (!in.variablesFit(static_cast<std::size_t>(count))) {
    // The table is full: the run-time error is raised where the call is.
    faultProgram_ = nullptr;
    // The callee's frame is already on top, so the routine that made the call is the one below it.
    ActiveFrame& calling = frames_[frames_.size() - 2];
    const Program& callerProgram = *calling.program;
    // The saved pc had already moved past the call when it was stored, so the call is the
    // instruction before it. The call handler must have saved pc before coming here.
    standAt(callerProgram, callerProgram.places[static_cast<std::size_t>((calling.pc - 1)->place)]);
    placeAll();
  } else {
    // The parameters are not entered in the variable table, only counted against its size. The
    // frame keeps its own share so that endFrame can take exactly that much off the shared count.
    frame.unplacedVariables = count;
    in.unplacedVariables_ += count;
  }
  in.callDepth = level;
}

// The end of a routine, as endRoutine ends it; true when the frame was
// the one the machine was entered with, whose caller is the text path.
[[gnu::always_inline]] inline bool ProgramMachine::endFrame() {
  Interpreter& in = interpreter_;
  ActiveFrame& frame = frames_.back();
  KAVRIN_INVARIANT(frame.plain == (frame.entry == FrameEntry::compiledCall && !frame.placed && frame.callFrame == nullptr));
  // The short way out: nothing of a plain frame is in the variable table or the call stack, so
  // there is only the count to lower and the cells to return.
  if (frame.plain) {
    in.unplacedVariables_ -= frame.unplacedVariables;
    // Pchar variables hold a text object in their cells, so their frame goes through dropFrame
    // instead of having its cells handed back as they are. The frame's count is zeroed first
    // because its share has just been subtracted from the shared one.
    if (frame.program->pchars != 0) {
      frame.unplacedVariables = 0;
      dropFrame();
    } else {
      // The mark is read from the frame before the frame is popped. Cells go back in the reverse
      // order of the calls that took them, since the mark simply puts the top back to where it
      // stood.
      storage_.giveBack(frame.storage);
      frames_.pop();
    }
    --in.callDepth;
    return false;
  }
  // Three cases remain: without a call frame, the variables that were placed are dropped; with one
  // and placed variables, the interpreter drops its locals; with one but nothing placed, popping
  // the call frame is enough.
  if (frame.callFrame == nullptr) {
    dropPlacedVariables(frame);
  } else if (frame.placed) {
    in.dropLocals();
  } else {
    // Only a routine read from its text opens loops in the loop table.
    KAVRIN_INVARIANT(in.loops_.depth() == frame.callFrame->loopBase);
    in.calls_.popFrame();
  }
  // Copied out because dropFrame ends the frame that the reference points to, and the entry is
  // still needed to tell who the caller is.
  const FrameEntry entry = frame.entry;
  dropFrame();
  --in.callDepth;
  if (entry == FrameEntry::compiledCall) return false;
  // With no position to go back to, the whole run ends, and the token and flow are set so that the
  // text path sees it. Otherwise the saved position is restored and flow tells the text path that
  // the routine was left.
  if (in.callDepth < 0 || !in.calls_.hasPositions()) {
    in.scanner_.token = tok::end;
    in.flow = Flow::endRun;
  } else {
    in.popPosition();
    --in.callDepth;
    in.flow = Flow::leaveRoutine;
  }
  return true;
}

// ---- the loop ----

// Each instruction's handler ends by going straight to the next one's
// (a table of label addresses, indexed by the instruction); the handlers
// that leave the frame (a call, the text path) go back to `reload`, where
// the running frame's registers are looked up again.
#define KAVRIN_NEXT() goto*(i = pc++)->handler
// A handler is just a label, so two in a row share the body that follows. Such a body looks at
// i->op to tell which of the two was meant.
#define KAVRIN_HANDLER(name) op_##name:
// Marks the current instruction for faultPlace. Dispatch has already moved pc on, hence the - 1.
// It has to stand before the work that may fail, and it serves failures that do not come through
// fault, which is given its instruction directly.
#define KAVRIN_ALLOCATES() faultAt_ = pc - 1
// Run when control goes back, so that a loop without calls still notices a stop signal and is
// counted when statements are. Jumps compare their target with pc, which is already past the jump:
// for a jump at index 7 pc is at 8, so a jump to itself counts as backwards too.
#define KAVRIN_BACKWARDS()                          \
  do {                                              \
    endProgramOnStopSignal();                       \
    if (in.countsStatements) in.statementStarting(); \
  } while (false)

// Runs the top frame, and the compiled routines it calls, until that frame ends or control leaves
// to the text path. bottom is the number of frames beneath it: with bottom at 2 the entered frame
// is at index 2, and frames 0 and 1 are left alone whatever happens.
void ProgramMachine::execute(std::size_t bottom) {
  static const void* const handlers[] = {
#define KAVRIN_OP_LABEL(name) &&op_##name,
      KAVRIN_INSTRUCTIONS(KAVRIN_OP_LABEL)
#undef KAVRIN_OP_LABEL
  };
  // The call from the constructor: it takes the table and runs nothing, so no frame needs to exist
  // yet.
  if (bottom == kHandlerTable) {
    handlers_ = handlers;
    return;
  }
  Interpreter& in = interpreter_;
  // Function results pass between routines through this area: setResult and returnWith store into
  // it, and after the callee's frame has gone the caller's result instruction copies it to a
  // register.
  CallArea& area = in.callArea;
  // The frame entered with is the one whose caller is the text path.
  KAVRIN_INVARIANT(frames_.size() == bottom + 1 && frames_.back().entry != FrameEntry::compiledCall);
  try {
  reload:
    // The pointers below are copies of what the top frame holds. A handler that may push, pop or
    // move frames or registers must come back here instead of going on to the next instruction
    // with them.
    ActiveFrame* f = &frames_.back();
    const Program* program = f->program;
    const Instruction* code = program->code.data();
    const double* constants = program->numbers.data();
    double* n = f->numbers;
    std::string* t = f->texts;
    void** slots = f->slots;
    const GlobalRef* globals = program->globals.data();
    // Resumes from the frame's saved pc, which is why calls and the steps through the text path
    // store pc before they hand over control. A routine returned to goes on just after its call.
    const Instruction* pc = f->pc;
    const Instruction* i = nullptr;
    faultProgram_ = program;
    KAVRIN_NEXT();

    KAVRIN_HANDLER(number) n[i->a] = constants[i->b]; KAVRIN_NEXT();
// Registers hold doubles whatever the variable's type is. The conversion happens when a variable
// is read or written, so there is one load handler for each number type and each of the two
// scopes.
#define KAVRIN_LOAD(type)                                                                      \
    KAVRIN_HANDLER(loadLocal##type) n[i->a] = read##type(slots[i->b]); KAVRIN_NEXT();           \
    KAVRIN_HANDLER(loadGlobal##type) n[i->a] = read##type(globals[i->b].address); KAVRIN_NEXT();
    KAVRIN_NUMBER_TYPES(KAVRIN_LOAD)
#undef KAVRIN_LOAD
#define KAVRIN_STORE(type)                                                                                      \
    KAVRIN_HANDLER(storeLocal##type)                                                                            \
    if (!store##type(slots[i->a], n[i->b])) fault(pc - 1, runtime_codes::invalidFloatingOperation);             \
    KAVRIN_NEXT();                                                                                              \
    KAVRIN_HANDLER(storeGlobal##type)                                                                           \
    if (!store##type(globals[i->a].address, n[i->b])) fault(pc - 1, runtime_codes::invalidFloatingOperation);   \
    KAVRIN_NEXT();
    KAVRIN_NUMBER_TYPES(KAVRIN_STORE)
#undef KAVRIN_STORE
#define KAVRIN_ROUNDED(name, expression)                                       \
    KAVRIN_HANDLER(name)                                                       \
    if (const ArithmeticFault e = roundedChecked(expression, n[i->a])) fault(pc - 1, e); \
    KAVRIN_NEXT();
    KAVRIN_ROUNDED(add, n[i->b] + n[i->c])
    KAVRIN_ROUNDED(subtract, n[i->b] - n[i->c])
    KAVRIN_ROUNDED(multiply, n[i->b] * n[i->c])
    KAVRIN_ROUNDED(addConstant, n[i->b] + constants[i->c])
    KAVRIN_ROUNDED(subtractConstant, n[i->b] - constants[i->c])
    KAVRIN_ROUNDED(multiplyConstant, n[i->b] * constants[i->c])
#undef KAVRIN_ROUNDED
    KAVRIN_HANDLER(divide)
    if (const ArithmeticFault e = quotientChecked(n[i->b], n[i->c], n[i->a])) fault(pc - 1, e);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(remainder)
    if (const ArithmeticFault e = remainderChecked(n[i->b], n[i->c], n[i->a])) fault(pc - 1, e);
    KAVRIN_NEXT();
    // The Exact forms neither round nor check, so they may be used only where the operands leave
    // nothing to round and nothing that could fault.
    KAVRIN_HANDLER(addExact) n[i->a] = n[i->b] + n[i->c]; KAVRIN_NEXT();
    KAVRIN_HANDLER(subtractExact) n[i->a] = n[i->b] - n[i->c]; KAVRIN_NEXT();
    // In doubles -3 * 0 is -0, and adding 0.0 turns it into plain 0 while leaving other products
    // unchanged.
    KAVRIN_HANDLER(multiplyExact) n[i->a] = n[i->b] * n[i->c] + 0.0; KAVRIN_NEXT();  // + 0.0: no -0
    KAVRIN_HANDLER(addExactConstant) n[i->a] = n[i->b] + constants[i->c]; KAVRIN_NEXT();
    KAVRIN_HANDLER(subtractExactConstant) n[i->a] = n[i->b] - constants[i->c]; KAVRIN_NEXT();
    KAVRIN_HANDLER(multiplyExactConstant) n[i->a] = n[i->b] * constants[i->c] + 0.0; KAVRIN_NEXT();
    KAVRIN_HANDLER(remainderWhole)
    KAVRIN_HANDLER(remainderWholeConstant) {
      // Both operands must be whole numbers within 32 bits, as the conversion is undefined for a
      // double beyond that range.
      const auto left = static_cast<std::int32_t>(n[i->b]);
      const auto right = static_cast<std::int32_t>(i->op == Op::remainderWhole ? n[i->c] : constants[i->c]);
      if (right == 0) fault(pc - 1, runtime_codes::divisionByZero);
      // The lowest 32-bit number % -1 overflows in C++ although the remainder is 0, so -1 is
      // answered without dividing. Otherwise the sign follows the left operand: -7 and 3 give -1.
      n[i->a] = right == -1 ? 0.0 : static_cast<double>(left % right);
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(divideConstant)
    if (const ArithmeticFault e = quotientChecked(n[i->b], constants[i->c], n[i->a])) fault(pc - 1, e);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(remainderConstant)
    if (const ArithmeticFault e = remainderChecked(n[i->b], constants[i->c], n[i->a])) fault(pc - 1, e);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(power)
    if (const ArithmeticFault e = powerChecked(n[i->b], n[i->c], n[i->a])) fault(pc - 1, e);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(negate) n[i->a] = negateReal(n[i->b]); KAVRIN_NEXT();
    KAVRIN_HANDLER(compare) n[i->a] = truth(relationHolds(i->x, n[i->b], n[i->c])); KAVRIN_NEXT();
    KAVRIN_HANDLER(compareConstant) n[i->a] = truth(relationHolds(i->x, n[i->b], constants[i->c])); KAVRIN_NEXT();
    KAVRIN_HANDLER(both) n[i->a] = truth(n[i->b] != 0.0 && n[i->c] != 0.0); KAVRIN_NEXT();
    KAVRIN_HANDLER(either) n[i->a] = truth(n[i->b] != 0.0 || n[i->c] != 0.0); KAVRIN_NEXT();
    // The truths are compared, not the numbers: registers holding 1.0 and 2.0 are both true, so
    // the result is false.
    KAVRIN_HANDLER(exclusive) n[i->a] = truth((n[i->b] != 0.0) != (n[i->c] != 0.0)); KAVRIN_NEXT();
    KAVRIN_HANDLER(invert) n[i->a] = truth(n[i->b] == 0.0); KAVRIN_NEXT();
    KAVRIN_HANDLER(sameTruth) n[i->a] = truth((n[i->b] != 0.0) == (n[i->c] != 0.0)); KAVRIN_NEXT();
    KAVRIN_HANDLER(otherTruth) n[i->a] = truth((n[i->b] != 0.0) != (n[i->c] != 0.0)); KAVRIN_NEXT();

    KAVRIN_HANDLER(text)
    KAVRIN_ALLOCATES();
    // The text is copied, because instructions such as concatenate change registers in place and
    // the program's own text is needed again the next time round.
    t[i->a] = program->texts[static_cast<std::size_t>(i->b)];
    KAVRIN_NEXT();
    KAVRIN_HANDLER(loadLocalText)
    KAVRIN_ALLOCATES();
    readText(i->x, slots[i->b], t[i->a]);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(loadGlobalText)
    KAVRIN_ALLOCATES();
    readText(i->x, globals[i->b].address, t[i->a]);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(indexLocalString)
    KAVRIN_HANDLER(indexGlobalString) {
      const auto* storage =
          static_cast<const std::uint8_t*>(i->op == Op::indexLocalString ? slots[i->b] : globals[i->b].address);
      std::int32_t position = 0;
      if (truncatedChecked(n[i->c], position) != noFault) fault(pc - 1, runtime_codes::invalidFloatingOperation);
      // String storage has stringLength + 1 bytes, so position 0 and position stringLength are
      // both inside it, and anything beyond either end is a range error.
      if (position < 0 || position > static_cast<std::int32_t>(limits::stringLength)) {
        fault(pc - 1, runtime_codes::rangeCheck);
      }
      t[i->a].assign(1, static_cast<char>(storage[position]));
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(concatenate)
    KAVRIN_ALLOCATES();
    // Register a is both the left operand and the result, so the left text is gone afterwards.
    t[i->a] += t[i->b];
    KAVRIN_NEXT();
    KAVRIN_HANDLER(compareTexts) n[i->a] = truth(relationHolds(i->x, t[i->b], t[i->c])); KAVRIN_NEXT();

    KAVRIN_HANDLER(storeLocalText) storeText(i->x, slots[i->a], t[i->b]); KAVRIN_NEXT();
    KAVRIN_HANDLER(storeGlobalText) storeText(i->x, globals[i->a].address, t[i->b]); KAVRIN_NEXT();
    KAVRIN_HANDLER(appendLocalPchar)
    KAVRIN_HANDLER(appendGlobalPchar) {
      KAVRIN_ALLOCATES();
      auto& pchar = *static_cast<PcharStorage*>(i->op == Op::appendLocalPchar ? slots[i->a] : globals[i->a].address);
      // A pchar that is not present may still hold characters from before; they are cleared so
      // that the appended text does not end up behind them.
      if (!pchar.present) pchar.text.clear();
      pchar.text += t[i->b];
      pchar.present = true;
    }
    KAVRIN_NEXT();
// A number added to a local: a REAL's sum rounded, a whole number's
// summed as addTo does.
#define KAVRIN_ADD_INTO_LOCAL(type, addend)                                                                \
    {                                                                                                        \
      double sum = addend;                                                                                   \
      if (namesReal(#type)) {                                                                                \
        sum += readReal(slots[i->a]);                                                                        \
        if (const ArithmeticFault e = roundedChecked(sum, sum)) fault(pc - 1, e);                           \
        storeReal(slots[i->a], sum);                                                                         \
      } else if (!addTo##type(slots[i->a], sum, sum)) {                                                      \
        fault(pc - 1, runtime_codes::invalidFloatingOperation);                                              \
      }                                                                                                      \
    }                                                                                                        \
    KAVRIN_NEXT();
// Reads, adds and stores in one instruction, with the addend from a constant or a register. A
// REAL's sum is rounded and checked before the store, so on a fault the local keeps its old value.
#define KAVRIN_ADD_TO_LOCAL(type)                                                                          \
    KAVRIN_HANDLER(addConstantToLocal##type) KAVRIN_ADD_INTO_LOCAL(type, constants[i->c])                   \
    KAVRIN_HANDLER(addToLocal##type) KAVRIN_ADD_INTO_LOCAL(type, n[i->b])
    KAVRIN_NUMBER_TYPES(KAVRIN_ADD_TO_LOCAL)
#undef KAVRIN_ADD_TO_LOCAL
#undef KAVRIN_ADD_INTO_LOCAL
    KAVRIN_HANDLER(clearLocal) clearStorage(program->slots[static_cast<std::size_t>(i->a)].type, slots[i->a]); KAVRIN_NEXT();
    // x says how the storage starts: 1 zeroes a single 8-byte cell, 2 clears it according to the
    // slot's type, and any other value leaves the contents as they are.
    KAVRIN_HANDLER(declareLocal)
    if (i->x == 1) {
      *static_cast<std::uint64_t*>(slots[i->a]) = 0;
    } else if (i->x == 2) {
      clearStorage(program->slots[static_cast<std::size_t>(i->a)].type, slots[i->a]);
    }
    // While the frame is not placed and the table would have room, a declaration is only counted.
    // Slots become live in order: declaring slot 4 makes slots 0 to 4 live, so liveSlots becomes
    // 5.
    if (!f->placed && in.variablesFit(1)) {
      // Counted as in the table, as declareLocal counts it.
      f->liveSlots = i->a + 1;
      ++f->unplacedVariables;
      ++in.unplacedVariables_;
      KAVRIN_NEXT();
    }
    // The frame is already placed or the table has no room, so the declaration goes the full way.
    // The frame's pc is brought up to date first.
    f->pc = pc;
    KAVRIN_ALLOCATES();
    declareLocal(i->a, i->place);
    KAVRIN_NEXT();

    KAVRIN_HANDLER(jump)
    if (code + i->a < pc) KAVRIN_BACKWARDS();
    pc = code + i->a;
    KAVRIN_NEXT();
    KAVRIN_HANDLER(jumpIfFalse)
    if (n[i->b] == 0.0) {
      if (code + i->a < pc) KAVRIN_BACKWARDS();
      pc = code + i->a;
    }
    KAVRIN_NEXT();
    // Compares and branches in one instruction, with x as the relation, so that no truth value has
    // to pass through a register.
    KAVRIN_HANDLER(jumpUnless)
    if (!relationHolds(i->x, n[i->b], n[i->c])) {
      if (code + i->a < pc) KAVRIN_BACKWARDS();
      pc = code + i->a;
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(jumpUnlessConstant)
    if (!relationHolds(i->x, n[i->b], constants[i->c])) {
      if (code + i->a < pc) KAVRIN_BACKWARDS();
      pc = code + i->a;
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(jumpIfTrue)
    if (n[i->b] != 0.0) {
      if (code + i->a < pc) KAVRIN_BACKWARDS();
      pc = code + i->a;
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(jumpWhen)
    if (relationHolds(i->x, n[i->b], n[i->c])) {
      if (code + i->a < pc) KAVRIN_BACKWARDS();
      pc = code + i->a;
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(jumpWhenConstant)
    if (relationHolds(i->x, n[i->b], constants[i->c])) {
      if (code + i->a < pc) KAVRIN_BACKWARDS();
      pc = code + i->a;
    }
    KAVRIN_NEXT();
// The same two jumps with a local read straight from its slot and set against a constant, which
// saves the separate load.
#define KAVRIN_JUMP_LOCAL(type)                                                                           \
    KAVRIN_HANDLER(jumpUnlessLocalConstant##type)                                                            \
    if (!relationHolds(i->x, read##type(slots[i->b]), constants[i->c])) {                                   \
      if (code + i->a < pc) KAVRIN_BACKWARDS();                                                                     \
      pc = code + i->a;                                                                                             \
    }                                                                                                        \
    KAVRIN_NEXT();                                                                                           \
    KAVRIN_HANDLER(jumpWhenLocalConstant##type)                                                              \
    if (relationHolds(i->x, read##type(slots[i->b]), constants[i->c])) {                                    \
      if (code + i->a < pc) KAVRIN_BACKWARDS();                                                                     \
      pc = code + i->a;                                                                                             \
    }                                                                                                        \
    KAVRIN_NEXT();
    KAVRIN_NUMBER_TYPES(KAVRIN_JUMP_LOCAL)
#undef KAVRIN_JUMP_LOCAL
    KAVRIN_HANDLER(forEnter) {
      const Construct& loop = program->constructs[static_cast<std::size_t>(i->b)];
      // The variable is read back from its storage, so the limit is compared with the value as the
      // variable's type holds it.
      const double value = readValue(static_cast<std::uint8_t>(loop.variableType),
                                     variableAddress(*f, loop.globalVariable, loop.variable));
      const double limit = n[loop.limitRegister];
      // A loop with an empty range does not run at all: from 5 to 1 with step 1, 5 <= 1 fails and
      // control goes to a. A step of zero is tested as one that counts down.
      if (!(n[loop.stepRegister] > 0.0 ? value <= limit : value >= limit)) pc = code + i->a;
    }
    KAVRIN_NEXT();
// The limit sits in register c and the step in the register after it, so the two must be allotted
// together. The plain form reads the variable again after storing, as the type may change the sum;
// the whole form gets the stored value from addTo. With limit 3 and step 1, a variable at 3
// becomes 4, the test fails and control falls through, leaving it at 4.
#define KAVRIN_FOR_NEXT(type)                                                                               \
    KAVRIN_HANDLER(forNext##type) {                                                                           \
      KAVRIN_BACKWARDS();                                                                                     \
      void* storage = i->x != 0 ? globals[i->b].address : slots[i->b];                                        \
      const double limit = n[i->c];                                                                           \
      const double step = n[i->c + 1];                                                                        \
      double value = 0.0;                                                                                     \
      if (const ArithmeticFault e = roundedChecked(read##type(storage) + step, value)) fault(pc - 1, e);     \
      if (!store##type(storage, value)) fault(pc - 1, runtime_codes::invalidFloatingOperation);              \
      value = read##type(storage);                                                                            \
      if (step > 0.0 ? value <= limit : value >= limit) pc = code + i->a;                                            \
    }                                                                                                         \
    KAVRIN_NEXT();                                                                                            \
    KAVRIN_HANDLER(forNextWhole##type) {                                                                      \
      KAVRIN_BACKWARDS();                                                                                     \
      void* storage = i->x != 0 ? globals[i->b].address : slots[i->b];                                        \
      const double limit = n[i->c];                                                                           \
      const double step = n[i->c + 1];                                                                        \
      double value = 0.0;                                                                                     \
      if (!addTo##type(storage, step, value)) fault(pc - 1, runtime_codes::invalidFloatingOperation);     \
      if (step > 0.0 ? value <= limit : value >= limit) pc = code + i->a;                                            \
    }                                                                                                         \
    KAVRIN_NEXT();
    KAVRIN_NUMBER_TYPES(KAVRIN_FOR_NEXT)
#undef KAVRIN_FOR_NEXT

    KAVRIN_HANDLER(checkDepth)
    if (in.callDepth >= Interpreter::maxCallDepth) fault(pc - 1, runtime_codes::stackOverflow);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(call) {
      // Saved for two uses: the caller resumes here after the callee ends, and callCompiled finds
      // the call instruction just before it.
      f->pc = pc;
      KAVRIN_ALLOCATES();
      if (i->x != 0 && in.callDepth >= Interpreter::maxCallDepth) {
        // The depth check before arguments that could not fault.
        faultProgram_ = nullptr;
        // The error is placed at the place numbered b, not at the instruction's own, so this
        // cannot go through fault.
        standAt(*program, program->places[static_cast<std::size_t>(i->b)]);
        runtimeError(runtime_codes::stackOverflow);
      }
      const CallSite& site = program->calls[static_cast<std::size_t>(i->a)];
      endProgramOnStopSignal();
      if (in.countsStatements) in.statementStarting();
      // The callee found is remembered at the call site, so later calls skip the lookup. A null
      // answer is not taken as final: the lookup is made again at the next call, and meanwhile the
      // routine is run through its text.
      CompiledRoutine* callee = site.compiled;
      if (callee == nullptr) {
        callee = routines_.callStarting(site.record);
        site.compiled = callee;
      }
      if (callee != nullptr) {
        callCompiled(site, *callee);
      } else {
        callThroughText(site);
      }
    }
    // Another frame may now be on top, and its registers are different ones, so the local pointers
    // must be fetched again.
    goto reload;
    KAVRIN_HANDLER(callLibrary)
    f->pc = pc;
    KAVRIN_ALLOCATES();
    // The loop goes on with the pointers it has, so this call must leave the top frame and its
    // registers where they are.
    callLibrary(program->calls[static_cast<std::size_t>(i->a)]);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(resultReal)
    if (const ArithmeticFault e = roundedChecked(area.realResult, n[i->a])) fault(pc - 1, e);
    KAVRIN_NEXT();
    // Whole numbers of up to 32 bits fit a double exactly, so these need no check, unlike the REAL
    // result above.
    KAVRIN_HANDLER(resultInteger) n[i->a] = area.integerResult; KAVRIN_NEXT();
    KAVRIN_HANDLER(resultWord) n[i->a] = area.wordResult; KAVRIN_NEXT();
    KAVRIN_HANDLER(resultByte) n[i->a] = area.byteResult; KAVRIN_NEXT();
    KAVRIN_HANDLER(resultLongint) n[i->a] = area.longResult; KAVRIN_NEXT();
    KAVRIN_HANDLER(resultBoolean) n[i->a] = truth(area.booleanResult != 0); KAVRIN_NEXT();
    KAVRIN_HANDLER(resultPointer) n[i->a] = area.pointerResult; KAVRIN_NEXT();
    KAVRIN_HANDLER(resultText)
    KAVRIN_ALLOCATES();
    readResultText(i->x, area, t[i->a]);
    KAVRIN_NEXT();
// setResult stores the result and lets the routine go on; returnWith stores it and joins
// endRoutine directly. pc does not move on that jump, so the end is placed at the returnWith
// instruction itself.
#define KAVRIN_SET_RESULT(type, slot)                                                                 \
    KAVRIN_HANDLER(setResult##type)                                                                     \
    if (!store##type(&area.slot, n[i->b])) fault(pc - 1, runtime_codes::invalidFloatingOperation);   \
    KAVRIN_NEXT();                                                                                      \
    KAVRIN_HANDLER(returnWith##type)                                                                    \
    if (!store##type(&area.slot, n[i->b])) fault(pc - 1, runtime_codes::invalidFloatingOperation);   \
    goto op_endRoutine;
    KAVRIN_SET_RESULT(Real, realResult)
    KAVRIN_SET_RESULT(Integer, integerResult)
    KAVRIN_SET_RESULT(Word, wordResult)
    KAVRIN_SET_RESULT(Byte, byteResult)
    KAVRIN_SET_RESULT(Longint, longResult)
    KAVRIN_SET_RESULT(Boolean, booleanResult)
    KAVRIN_SET_RESULT(Pointer, pointerResult)
#undef KAVRIN_SET_RESULT
    KAVRIN_HANDLER(setResultText) storeResultText(i->x, area, t[i->b]); KAVRIN_NEXT();
    KAVRIN_HANDLER(endRoutine)
    f->pc = pc;
    KAVRIN_ALLOCATES();
    // This has to come before endFrame, because the place is looked up through the frame that is
    // about to go.
    if (f->placed) standAtInstruction(pc - 1);
    // True means the entered frame has ended, so control returns to the text path and faultPlace
    // must no longer answer. Otherwise the caller is compiled and goes on at its saved pc.
    if (endFrame()) {
      faultProgram_ = nullptr;
      return;
    }
    goto reload;

    KAVRIN_HANDLER(textLength) {
      // A register may hold a longer text than a string variable can, so the length is counted as
      // if it had been cut to stringLength.
      const std::size_t length = std::min(t[i->b].size(), limits::stringLength);
      // The built-in functions handled here leave their result in the call area as well as in the
      // register, just as a called routine leaves its own there.
      area.byteResult = static_cast<std::uint8_t>(length);
      n[i->a] = static_cast<double>(length);
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(textCopy) {
      KAVRIN_ALLOCATES();
      std::string& text = t[i->a];
      if (text.size() > limits::stringLength) text.resize(limits::stringLength);
      const std::string_view copied =
          copiedText(text, static_cast<std::uint8_t>(n[i->b]), static_cast<std::uint8_t>(n[i->c]));
      // The copied part may be a view into text itself, so its characters are moved to the call
      // area before text is overwritten.
      area.stringResult.assign(copied);
      text.assign(area.stringResult);
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(textPosition) {
      // Both texts are cut to the length of a string variable, by views that copy nothing.
      const std::string_view sub = std::string_view(t[i->b]).substr(0, limits::stringLength);
      const std::string_view text = std::string_view(t[i->c]).substr(0, limits::stringLength);
      area.byteResult = positionOf(sub, text);
      n[i->a] = area.byteResult;
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(character)
    area.charResult = static_cast<std::uint8_t>(n[i->b]);
    t[i->a].assign(1, static_cast<char>(area.charResult));
    KAVRIN_NEXT();
    // An empty text gives code 0, since a std::string indexed at its size yields the null
    // character.
    KAVRIN_HANDLER(characterCode)
    area.byteResult = static_cast<std::uint8_t>(t[i->b][0]);
    n[i->a] = area.byteResult;
    KAVRIN_NEXT();

    KAVRIN_HANDLER(mathematics) {
      bool failed = false;
      if (const ArithmeticFault e = computeMathematics(static_cast<Mathematics>(i->x), n[i->b], area, n[i->a], failed)) {
        fault(pc - 1, e);
      }
      // There are two ways to fail: an arithmetic fault is a run-time error and is raised first,
      // while the failed flag becomes an error of the script language.
      if (failed) scriptError(pc - 1, ScriptError::functionFailed);
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(writeNumber)
    KAVRIN_HANDLER(writeText) {
      KAVRIN_ALLOCATES();
      // A negative c means that no width was written. The -1.0 that stands for it makes a width
      // that works out negative behave as if there were none.
      const double width = i->c >= 0 ? n[i->c] : -1.0;
      std::int32_t padTo = 0;
      if (width >= 0.0 && truncatedChecked(width, padTo) != noFault) {
        fault(pc - 1, runtime_codes::invalidFloatingOperation);
      }
      std::string formatted;
      // Giving a width also changes the form of a number: it is then written by formatWhole, and
      // otherwise by formatReal.
      if (i->op == Op::writeNumber) formatted = width >= 0.0 ? formatWhole(n[i->b], 0) : formatReal(n[i->b]);
      const std::string& text = i->op == Op::writeNumber ? formatted : t[i->b];
      // Padding goes on the left: width 6 and the text "42" give four spaces and then 42. A text
      // longer than the width is written in full.
      if (width >= 0.0 && padTo > 0 && static_cast<std::size_t>(padTo) > text.size()) {
        consoleWrite(std::string(static_cast<std::size_t>(padTo) - text.size(), ' '));
        if (consoleFailed()) fault(pc - 1, io_codes::diskWriteError);
      }
      consoleWrite(text);
      if (consoleFailed()) fault(pc - 1, io_codes::diskWriteError);
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(writeNewLine)
    KAVRIN_ALLOCATES();
    consoleWrite("\n");
    if (consoleFailed()) fault(pc - 1, io_codes::diskWriteError);
    KAVRIN_NEXT();

    KAVRIN_HANDLER(writeNumberToFile)
    KAVRIN_HANDLER(writeTextToFile)
    KAVRIN_HANDLER(writeNewLineToFile) {
      KAVRIN_ALLOCATES();
      // Bit 1 of c tells whether the file variable is a global or a local; all three write
      // instructions use it the same way.
      auto& file = *static_cast<TextFile*>((i->c & 1) != 0 ? globals[i->a].address : slots[i->a]);
      int code = 0;
      if (i->op == Op::writeNumberToFile) {
        code = file.write(formatReal(n[i->b]));
      } else if (i->op == Op::writeTextToFile) {
        code = file.write(t[i->b]);
      } else {
        code = file.write("\n");
      }
      // The write returns the run-time error code itself, with 0 for success.
      if (code != 0) fault(pc - 1, code);
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(read) {
      KAVRIN_ALLOCATES();
      // A negative b means the console. The bits of c are separate flags: 1 for a global target, 2
      // for a global file, 4 to skip the rest of the line after the value. A c of 5 thus reads
      // into a global and then skips the line.
      TextFile& source = i->b < 0 ? in.consoleInput()
                                  : *static_cast<TextFile*>((i->c & 2) != 0 ? globals[i->b].address : slots[i->b]);
      void* target = (i->c & 1) != 0 ? globals[i->a].address : slots[i->a];
      readValueInto(source, StoredValue(static_cast<ValueType>(i->x), target));
      if ((i->c & 4) != 0) checkInputOutput(source.skipLine());
      // Waiting at the console can take any length of time, so a stop signal that came meanwhile
      // is acted on before the next instruction.
      if (i->b < 0) endProgramOnStopSignal();
    }
    KAVRIN_NEXT();

    KAVRIN_HANDLER(fromText)
    f->pc = pc;
    // From here the interpreter's own scanner tells the place of an error, so the machine's mark
    // is switched off until reload sets it again.
    faultProgram_ = nullptr;
    runFromText(i->a);
    goto reload;
    KAVRIN_HANDLER(leave)
    f->pc = pc;
    faultProgram_ = nullptr;
    // True means the text path takes over from this run of the loop; otherwise a frame is still to
    // be run here, and reload picks it up.
    if (leaveToText(i->a)) {
      faultProgram_ = nullptr;
      return;
    }
    goto reload;
    KAVRIN_HANDLER(raise)
    faultProgram_ = nullptr;
    standAt(*program, program->places[static_cast<std::size_t>(i->b)]);
    // No dispatch follows because raise does not return; if it did, control would run on into the
    // handler below.
    in.raise(static_cast<ScriptError>(i->a), program->texts[static_cast<std::size_t>(i->c)]);

    KAVRIN_HANDLER(move) n[i->a] = n[i->b]; KAVRIN_NEXT();
// Passes the number through a spare cell of the given type, so the register ends up with the value
// a variable of that type would hold, and no variable is touched.
#define KAVRIN_CONVERT(type)                                                                          \
    KAVRIN_HANDLER(convert##type) {                                                                     \
      std::uint64_t cell = 0;                                                                           \
      if (!store##type(&cell, n[i->b])) fault(pc - 1, runtime_codes::invalidFloatingOperation);         \
      n[i->a] = read##type(&cell);                                                                      \
    }                                                                                                   \
    KAVRIN_NEXT();
    KAVRIN_NUMBER_TYPES(KAVRIN_CONVERT)
#undef KAVRIN_CONVERT
    KAVRIN_HANDLER(checkChar)
    if (t[i->a].size() != 1) scriptError(pc - 1, ScriptError::charExpressionExpected);
    KAVRIN_NEXT();
    KAVRIN_HANDLER(stepLocal)
    KAVRIN_HANDLER(stepGlobal) {
      // Without an amount register, shown by a negative b, the step is 1. A nonzero c turns it
      // round, so b = -1 with c = 1 steps the variable by -1.
      double amount = i->b >= 0 ? n[i->b] : 1.0;
      if (i->c != 0) amount = negateReal(amount);
      void* storage = i->op == Op::stepLocal ? slots[i->a] : globals[i->a].address;
      if (const ArithmeticFault e = stepNumber(i->x, storage, amount)) fault(pc - 1, e);
    }
    KAVRIN_NEXT();
    KAVRIN_HANDLER(endOfLocalFile)
    KAVRIN_HANDLER(endOfGlobalFile) {
      auto& file = *static_cast<TextFile*>(i->op == Op::endOfLocalFile ? slots[i->a] : globals[i->a].address);
      bool atEnd = false;
      if (const int e = file.atEnd(atEnd)) fault(pc - 1, e);
      // The answer goes to the call area alone; a resultBoolean instruction is needed to bring it
      // into a register.
      area.booleanResult = atEnd ? 1 : 0;
    }
    KAVRIN_NEXT();
  } catch (...) {
    // The frames from the top down to and including the entered one are dropped, so that their
    // cells and counts are given back before the exception goes on. Frames below bottom belong to
    // whoever called execute and are left to them.
    faultProgram_ = nullptr;
    while (frames_.size() > bottom) dropFrame();
    throw;
  }
}

#undef KAVRIN_NEXT
#undef KAVRIN_HANDLER
#undef KAVRIN_ALLOCATES
#undef KAVRIN_BACKWARDS

}  // namespace kvn
