// The screen module: pausing between frames, clearing the screen to a
// colour, text in the screen's font at a pixel position, and the keys
// the script reads (from the window when one is open, else from standard
// input). Everything goes through the graphics device
// (platform/graphics.h), so every driver and the trace see it.
#include <string>

#include "engine3d/script/script_modules.h"
#include "lang/modules/module_arguments.h"
#include "platform/graphics.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

using namespace module_call;

// PAUSE(millis): 0..limits::longestPauseMillis, else run-time error 201.
void pause(LibraryContext& context) {
  const std::int32_t millis = longintArgument(context, 0);
  if (millis < 0 || millis > limits::longestPauseMillis) runtimeError(runtime_codes::rangeCheck);
  graphics().pause(millis);
}

// CLEARSCREEN(colour): a colour of 0..255, else run-time error 201.
void clearScreen(LibraryContext& context) {
  const std::int16_t colour = context.callArea.arguments[0].integer();
  if (colour < 0 || colour > 255) runtimeError(runtime_codes::rangeCheck);
  graphics().clearScreen(colour);
}

void drawText(LibraryContext& context) {
  const std::string text(stringArgument(context, 2));
  graphics().drawText(context.callArea.arguments[0].integer(), context.callArea.arguments[1].integer(), text);
}

void keyWaiting(LibraryContext& context) { context.callArea.booleanResult = graphics().keyWaiting() ? 1 : 0; }

void nextKey(LibraryContext& context) {
  context.callArea.charResult = static_cast<std::uint8_t>(graphics().nextKey());
}

using namespace parameter;

constexpr ModuleFunction kFunctions[] = {
    {{"PAUSE", ValueType::none, {longint}, pause}, {"millis"}},
    {{"CLEARSCREEN", ValueType::none, {integer}, clearScreen}, {"colour"}},
    {{"DRAWTEXT", ValueType::none, {integer, integer, string}, drawText}, {"x", "y", "text"}},
    {{"KEYWAITING", ValueType::boolean, {}, keyWaiting}, {}},
    {{"NEXTKEY", ValueType::character, {}, nextKey}, {}},
};

constexpr Module kScreen{"screen", kFunctions};

}  // namespace

const Module& screenModule() { return kScreen; }

}  // namespace kvn
