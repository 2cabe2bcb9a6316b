// The keyword table of the script language: 60 words, several sharing a
// token code.
#pragma once

#include <array>
#include <string_view>

namespace kvn {

struct Keyword {
  std::string_view word;
  int code;
};

extern const std::array<Keyword, 60> kKeywords;

}  // namespace kvn
