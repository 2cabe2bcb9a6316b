// A length-prefixed string of fixed capacity, as record fields hold them:
// a length byte followed by N character bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kvn {

template <std::size_t N>
struct ShortString {
  static_assert(N <= 255, "a length byte holds at most 255");
  static constexpr std::size_t capacity = N;

  std::uint8_t len = 0;
  char chars[N] = {};

  ShortString() = default;
  explicit ShortString(std::string_view text) { assign(text); }

  // Stores the text, cut to the capacity.
  void assign(std::string_view text) {
    len = static_cast<std::uint8_t>(std::min(text.size(), N));
    std::memcpy(chars, text.data(), len);
  }

  std::size_t length() const { return len; }
  bool empty() const { return len == 0; }
  std::string_view view() const { return {chars, len}; }
  std::string str() const { return std::string(view()); }

  // Bytes as unsigned values over the shorter length, then the shorter
  // string first.
  int compare(const ShortString& other) const { return compareBytes(view(), other.view()); }

  static int compareBytes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n != 0) {
      const int c = std::memcmp(a.data(), b.data(), n);
      if (c != 0) return c < 0 ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }

  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }
};

}  // namespace kvn
