// getmem and freemem: POINTER values are handles that name blocks, never
// addresses; a script cannot reach memory through them.
#include <cstdint>

#include "lang/builtins_callbacks.h"
#include "lang/library_context.h"

namespace kvn::builtin {

// The size is not needed: a block is only ever named.
void getmem(LibraryContext& context) {
  context.callArea.pointerResult = context.library.pointers.issue();
  context.callArea.successFlag = 1;
}

// Fails for a handle that getmem did not issue or that is already released.
void freemem(LibraryContext& context) {
  const auto handle = context.callArea.arguments[0].pointer();
  context.callArea.successFlag = context.library.pointers.release(handle) ? 1 : 0;
}

}  // namespace kvn::builtin
