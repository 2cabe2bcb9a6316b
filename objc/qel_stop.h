// The end of a qel run before its normal end: a source error, a generator
// error, the usage text. Whatever reports the stop has written its text;
// the driver catches it and ends the program with the exit code.
#pragma once

namespace kvn::qel {

struct QelStop {
  int exitCode;
};

}  // namespace kvn::qel
