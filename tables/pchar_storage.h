// The storage of a PCHAR value.
#pragma once

#include <string>

namespace kvn {

// A PCHAR value: a string owned by its holder, or no string at all.
struct PcharStorage {
  bool present = false;
  std::string text;
};

}  // namespace kvn
