// Keys from standard input: the next byte, whatever it is. A terminal is
// put in raw mode for each read, so no Enter is needed.
#pragma once

namespace kvn {

// Returns the byte read, or -1 at end of input or on a closed input.
int readKeyFromStdin();

// Whether a byte can be read from standard input without waiting (one the
// console already holds counts), or the input has ended.
bool keyWaitingOnStdin();

}  // namespace kvn
