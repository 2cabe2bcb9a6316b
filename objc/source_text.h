// A source or option file, read line by line: a line ends at LF or CR LF
// (the CR is not part of the line), the last line may lack its line end,
// and a line longer than 255 characters is cut to its first 255.
#pragma once

#include <cstddef>
#include <string>

namespace kvn::qel {

inline constexpr std::size_t kMaxLineLength = 255;

class SourceText {
 public:
  SourceText() = default;
  explicit SourceText(std::string text) : text_(std::move(text)) {}

  // Reads the whole file; false when it cannot be opened or read (also
  // when the name is a directory). The empty name is standard input.
  bool load(const std::string& path);

  bool atEnd() const { return position_ >= text_.size(); }
  // Reads the next line into `line`; at the end, `line` becomes empty.
  void readLine(std::string& line);
  void rewind() { position_ = 0; }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

}  // namespace kvn::qel
