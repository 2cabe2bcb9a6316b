// The messages of the interpreter's numbered errors.
#pragma once

#include <string>
#include <string_view>

namespace kvn {

// The message of error `number`; numbers 1, 3, 4, 15 and 22 insert `text`.
// Any number outside 1..44 is "Unknown Error".
std::string errorMessage(int number, std::string_view text);

}  // namespace kvn
