// A source or option file, read line by line: a line ends at LF or CR LF
// (the CR is not part of the line), the last line may lack its line end,
// and a line longer than 255 characters is cut to its first 255. Lines are
// cut as they are read, so a line of any length costs at most 255
// characters of memory; the kept lines serve both passes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvn::qel {

class SourceText {
 public:
  SourceText() = default;
  explicit SourceText(std::string_view text);

  // Reads the whole file; false when it cannot be opened or read (also
  // when the name is a directory). The empty name is standard input.
  bool load(const std::string& path);

  bool atEnd() const { return position_ >= lines_.size(); }
  // Reads the next line into `line`; at the end, `line` becomes empty.
  void readLine(std::string& line);
  void rewind() { position_ = 0; }

 private:
  // Takes the next piece of the text, cutting its lines as they come.
  void take(std::string_view piece);
  // Ends the last line when the text does not end with a line end.
  void finish();
  void keep(char c);
  void endLine();

  // Every line, already cut, each followed by LF.
  std::string lines_;
  std::size_t position_ = 0;
  // The state of the line being read: its length so far (uncut), whether
  // it has begun, and whether a CR waits to learn whether LF follows.
  std::size_t lineLength_ = 0;
  bool lineBegun_ = false;
  bool crPending_ = false;
};

}  // namespace kvn::qel
