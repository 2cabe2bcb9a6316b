// Running a compiled expression: its steps of numbers (interp/number_steps.h)
// and of texts, each fault reported as `false` instead of raised.
#include "interp/compiled_expression.h"

#include <algorithm>

#include "interp/number_steps.h"
#include "interp/relations.h"
#include "interp/text_steps.h"
#include "tables/call_area.h"
#include "platform/invariant.h"

namespace kvn {

bool evaluateSteps(const std::vector<ExpressionStep>& steps, const void* const* locals, TextStack& scratch,
                   CallArea& results, double& value) {
  using Op = ExpressionStep::Op;
  double stack[kMaxExpressionStack];
  std::size_t depth = 0;
  StackText* texts = scratch.texts;
  std::size_t textDepth = 0;
  for (const ExpressionStep& step : steps) {
    // This relies on the order of the Op enum, where the number steps all stand before
    // textConstant; a number step added after it would never reach applyNumberStep.
    if (step.op < Op::textConstant) {
      if (!applyNumberStep(step, stack, depth, locals)) return false;
      continue;
    }
    switch (step.op) {
      case Op::textConstant:
        texts[textDepth++].view = step.text;
        break;
      case Op::textVariable:
        texts[textDepth++].view = textVariableView(step.type, storageOf(step, locals));
        break;
      case Op::concatenate: {
        --textDepth;
        StackText& left = texts[textDepth - 1];
        // The left text may be a view of a constant or a variable, so it is copied into its own
        // buffer before the append. The append can move the buffer, hence the new view afterwards.
        left.own();
        left.buffer.append(texts[textDepth].view);
        left.view = left.buffer;
        break;
      }
      case Op::compareTexts:
        // Lowering textDepth leaves both entries in place, so they can still be read; the truth
        // value goes to the number stack.
        textDepth -= 2;
        stack[depth++] =
            numberSteps::truth(relationHolds(step.relation, texts[textDepth].view, texts[textDepth + 1].view));
        break;
      case Op::copyText: {
        std::uint8_t index = 0;
        std::uint8_t count = 0;
        // Both numbers are checked before anything is popped or changed. The text is then cut in
        // its own slot, so textDepth stays the same.
        if (!toByte(stack[depth - 2], index) || !toByte(stack[depth - 1], count)) return false;
        depth -= 2;
        StackText& text = texts[textDepth - 1];
        copyInPlace(text, index, count);
        results.stringResult.assign(text.view);
        break;
      }
      case Op::textLength:
        --textDepth;
        results.byteResult = lengthAsArgument(texts[textDepth].view);
        stack[depth++] = results.byteResult;
        break;
      case Op::textPosition:
        textDepth -= 2;
        results.byteResult = positionAsArgument(texts[textDepth].view, texts[textDepth + 1].view);
        stack[depth++] = results.byteResult;
        break;
      // Steps that call script functions end up here and give false; Interpreter::runCallingSteps
      // carries those out.
      default: return false;
    }
  }
  // A program leaves its one value: a number, or a text in texts[0].
  KAVRIN_INVARIANT(depth + textDepth <= 1);
  value = depth > 0 ? stack[0] : 0.0;
  return true;
}

}  // namespace kvn
