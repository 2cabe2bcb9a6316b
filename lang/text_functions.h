// What copy and pos compute, shared by their callbacks
// (lang/builtins_text.cpp) and by the compiled routines' machine, which
// runs them in place (compiler/machine.cpp).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvn {

// copy(s, index, count): at most count characters from position index on
// (an index below 1 counts as 1); empty beyond the end of s.
inline std::string_view copiedText(std::string_view s, std::uint8_t index, std::uint8_t count) {
  const std::size_t from = std::max<std::size_t>(index, 1);
  return from > s.size() ? std::string_view{} : s.substr(from - 1, count);
}

// pos(sub, s): the position of the first occurrence, 0 when sub is empty
// or absent.
inline std::uint8_t positionOf(std::string_view sub, std::string_view s) {
  const std::size_t at = sub.empty() ? std::string_view::npos : s.find(sub);
  return at == std::string_view::npos ? 0 : static_cast<std::uint8_t>(at + 1);
}

}  // namespace kvn
