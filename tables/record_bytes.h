// Writing and reading record fields in the byte layout of saved-table
// files: little-endian integers, length-prefixed strings, 6-byte reals,
// 4-byte reference fields (always written as 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/real6.h"
#include "tables/short_string.h"

namespace kvn {

// Packs fields one after another without padding; RecordReader must read them back in the same
// order and widths. The caller owns the buffer and must make it large enough for all the fields.
class RecordWriter {
 public:
  explicit RecordWriter(std::uint8_t* out) : out_(out) {}

  template <class Int>
  void integer(Int value, std::size_t width) {
    auto v = static_cast<std::uint64_t>(value);
    // Lowest byte first: 0x1234 at width 2 becomes 34 12, and -2 becomes FE FF.
    for (std::size_t i = 0; i < width; ++i) out_[pos_++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  template <std::size_t N>
  void text(const ShortString<N>& s) {
    out_[pos_++] = s.len;
    // Zeroing the tail keeps old buffer contents out of the record; the field takes N + 1 bytes
    // whatever the text's length.
    std::memset(out_ + pos_, 0, N);
    std::memcpy(out_ + pos_, s.chars, s.len);
    pos_ += N;
  }
  void real(double value) {
    const Real6Bytes b = encodeReal6(value);
    std::memcpy(out_ + pos_, b.data(), b.size());
    pos_ += b.size();
  }
  void reference() { integer(0, 4); }
  std::size_t written() const { return pos_; }

 private:
  std::uint8_t* out_;
  std::size_t pos_ = 0;
};

class RecordReader {
 public:
  explicit RecordReader(const std::uint8_t* in) : in_(in) {}

  template <class Int>
  Int integer(std::size_t width) {
    // Bytes FE FF at width 2 give 0xFFFE; bit 15 is set, so the bits above are filled and a signed
    // Int gets -2.
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(in_[pos_++]) << (8 * i);
    // Sign-extend from the field's width.
    if (width < 8 && (v >> (8 * width - 1)) & 1) v |= ~0ULL << (8 * width);
    return static_cast<Int>(v);
  }
  template <std::size_t N>
  void text(ShortString<N>& s) {
    const std::size_t n = in_[pos_++];
    // A length byte above N is cut to N, and the position still moves by N, to the next field.
    s.assign(std::string_view(reinterpret_cast<const char*>(in_ + pos_), n > N ? N : n));
    pos_ += N;
  }
  double real() {
    const double v = decodeReal6(in_ + pos_);
    pos_ += 6;
    return v;
  }
  void reference() { pos_ += 4; }

 private:
  const std::uint8_t* in_;
  std::size_t pos_ = 0;
};

}  // namespace kvn
