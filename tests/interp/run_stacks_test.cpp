// The call and loop stacks: what a pop hands back and what a routine's
// loops are, where a slip would leave a caller's arguments or loops in
// place.
#include <gtest/gtest.h>

#include "interp/call_stack.h"
#include "interp/loop_stack.h"

namespace kvn {
namespace {

TEST(CallStack, PoppingArgumentsHandsBackTheFrameBelowAndClearsTheTemporaries) {
  CallStack calls;
  ArgumentFrame& outer = calls.pushArguments();
  outer.slots.emplace_back();
  ArgumentFrame& inner = calls.pushArguments();
  ArgumentTemporary& temporary = inner.nextTemporary();
  temporary.pchar.text = "left over";
  temporary.pchar.present = true;
  inner.pcharsUsed = true;
  EXPECT_EQ(calls.popArguments(), &outer);
  // The reference is read after its frame was popped, so a pop must keep the temporary's storage
  // alive and only empty it.
  EXPECT_TRUE(temporary.pchar.text.empty());
  EXPECT_FALSE(temporary.pchar.present);
  // This pop removes the last frame, so there is none below to hand back; the next one finds the
  // stack already empty and must also give null.
  EXPECT_EQ(calls.popArguments(), nullptr);
  EXPECT_EQ(calls.popArguments(), nullptr);
}

TEST(CallStack, FramesAndPositionsAreReusedEmpty) {
  CallStack calls;
  CallFrame& first = calls.pushFrame("FIRST", ValueType::real, 2);
  first.localNames.putByName("X");
  calls.popFrame();
  EXPECT_EQ(calls.frame(), nullptr);
  CallFrame& again = calls.pushFrame("SECOND", ValueType::none, 0);
  // The same address proves that the popped frame's storage is used again, so the name X put there
  // for FIRST would show up in SECOND if it were not cleared.
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.localNames.size(), 0u);
  EXPECT_EQ(again.loopBase, 0);
  EXPECT_EQ(calls.popPosition(), nullptr);
  calls.pushPosition().lineNumber = 7;
  ASSERT_TRUE(calls.hasPositions());
  EXPECT_EQ(calls.popPosition()->lineNumber, 7);
  EXPECT_FALSE(calls.hasPositions());
}

TEST(LoopStack, ARoutinesLoopsLieAboveItsBase) {
  LoopStack loops;
  for (int i = 0; i < 3; ++i) {
    LoopRecord& record = loops.table().current();
    record = LoopRecord{};
    record.level = static_cast<std::int16_t>(loops.open());
    loops.table().put();
  }
  // The open loops have levels 1, 2 and 3: above base 2 lies level 3, above base 3 nothing.
  EXPECT_TRUE(loops.findInnermost(2));
  EXPECT_EQ(loops.table().current().level, 3);
  EXPECT_FALSE(loops.findInnermost(3));
  // Levels 2 and 3 go and level 1 stays, so base 1 now finds no loop while base 0 still does.
  loops.dropAbove(1);
  EXPECT_EQ(loops.depth(), 1);
  EXPECT_FALSE(loops.findInnermost(1));
  EXPECT_TRUE(loops.findInnermost(0));
  EXPECT_EQ(loops.table().current().level, 1);
}

}  // namespace
}  // namespace kvn
