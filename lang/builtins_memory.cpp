// getmem and freemem: POINTER values are handles that name blocks, never
// addresses; a script cannot reach memory through them.
#include <cstdint>

#include "interp/interpreter.h"
#include "lang/builtins_callbacks.h"

namespace kvn::builtin {

// The size is not needed: a block is only ever named.
void getmem(Interpreter& interp) {
  interp.callArea.pointerResult = interp.library.pointers.issue();
  interp.callArea.successFlag = 1;
}

// Fails for a handle that getmem did not issue or that is already released.
void freemem(Interpreter& interp) {
  const auto handle = argumentAs<std::uint32_t>(interp.callArea, 0);
  interp.callArea.successFlag = interp.library.pointers.release(handle) ? 1 : 0;
}

}  // namespace kvn::builtin
