// The system module: seeding the random generator (a fixed seed repeats a
// sequence, the clock gives a new one), the milliseconds since the run
// started, and the command line's words after "--".
#include <chrono>

#include "lang/modules/module_arguments.h"
#include "lang/modules/module_tables.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

using namespace module_call;

void seedRandom(LibraryContext& context) {
  context.library.random.reseed(static_cast<std::uint32_t>(longintArgument(context, 0)));
}

void seedFromClock(LibraryContext& context) {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
  context.library.random.reseed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void milliseconds(LibraryContext& context) {
  const auto elapsed = std::chrono::steady_clock::now() - context.library.modules.started;
  context.callArea.longResult =
      static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void argumentCount(LibraryContext& context) {
  context.callArea.longResult = static_cast<std::int32_t>(context.library.modules.scriptArguments.size());
}

// Argument i (from 1); a number outside 1..count is run-time error 213.
void argument(LibraryContext& context) {
  const auto& arguments = context.library.modules.scriptArguments;
  const std::int32_t number = longintArgument(context, 0);
  if (number < 1 || static_cast<std::size_t>(number) > arguments.size()) runtimeError(runtime_codes::collectionIndex);
  giveString(context, arguments[static_cast<std::size_t>(number - 1)]);
}

using namespace parameter;

constexpr ModuleFunction kFunctions[] = {
    {{"SEEDRANDOM", ValueType::none, {longint}, seedRandom}, {"seed"}},
    {{"SEEDFROMCLOCK", ValueType::none, {}, seedFromClock}, {}},
    {{"MILLISECONDS", ValueType::longint, {}, milliseconds}, {}},
    {{"ARGUMENTCOUNT", ValueType::longint, {}, argumentCount}, {}},
    {{"ARGUMENT", ValueType::string, {longint}, argument}, {"i"}},
};

constexpr Module kSystem{"system", kFunctions};

}  // namespace

const Module& systemModule() { return kSystem; }

}  // namespace kvn
