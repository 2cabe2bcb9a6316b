// The end of a run whose nesting exhausted the engine's native stack: in a
// browser or node, script calls nest far less deep than natively, and
// the engine stops the run with an exception the interpreter never sees.
// The worker then calls this to end the run as nesting too deep ends it
// natively: run-time error 202, its location line, files written out.
#include <emscripten.h>

#include "platform/runtime_error.h"

extern "C" EMSCRIPTEN_KEEPALIVE void kavrin_nesting_too_deep() {
  kvn::runtimeError(kvn::runtime_codes::stackOverflow);
}
