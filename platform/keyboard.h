// The key wait on standard input: the next byte, whatever it is. A
// terminal is put in raw mode for the wait, so no Enter is needed.
#pragma once

namespace kvn {

// Returns the byte read, or -1 at end of input or on a closed input.
int readKeyFromStdin();

}  // namespace kvn
