// The text-file object of a TEXT variable: a name, an open mode and the
// host stream. The empty name is the console (standard input for reading,
// standard output for writing). Line ends read are LF or CR LF; written,
// LF. Files a script leaves open are written out and closed at any end of
// the program through their OpenTextFiles registry.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kvn {

class TextFile;

// The open files of one interpreter.
class OpenTextFiles {
 public:
  void add(TextFile* file) { files_.insert(file); }
  void erase(TextFile* file) { files_.erase(file); }
  // Writes out and closes every open file; 0, or the code of the first
  // failure (101 when a file's data could not be written out).
  int closeAll();
  std::size_t size() const { return files_.size(); }

 private:
  std::unordered_set<TextFile*> files_;
};

class TextFile {
 public:
  enum class Mode { closed, input, output };

  explicit TextFile(std::shared_ptr<OpenTextFiles> registry);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void assign(std::string_view name);
  // Each returns an I/O result code.
  int reset();
  int rewrite();
  int append();
  int close();
  // Whether the reading position is at the end; the code is 103 for a file
  // that is not open, 104 for one open for writing.
  int atEnd(bool& result);

  Mode mode() const { return mode_; }
  const std::string& name() const { return name_; }

  // Writing: 0, or the code of the failure (103, 105, 101).
  int write(std::string_view text);
  // Reading: 0, or the code of the failure (103, 104). At the end of the
  // input nothing is read and the result is still 0.
  int readLine(std::string& out, std::size_t maxLength);
  int readChar(unsigned char& out);
  int readWord(std::string& out, bool& atEndOfInput);
  int skipLine();

 private:
  int open(Mode mode, const char* hostMode, bool toConsole);
  int readCheck() const;

  std::shared_ptr<OpenTextFiles> registry_;
  std::string name_;
  bool assigned_ = false;
  Mode mode_ = Mode::closed;
  std::FILE* stream_ = nullptr;
  bool console_ = false;
  // A CHAR read took the line end: the READLN that follows has no more of
  // that line to skip.
  bool lineEndTaken_ = false;
};

// Reading from a host stream with LF or CR LF line ends.
namespace text_input {
// The characters up to the end of the line (not consuming it), at most
// maxLength of them.
void readLine(std::FILE* in, std::string& out, std::size_t maxLength);
// The next character; a line end reads as LF (and is consumed whole); at
// the end of input chr(26).
unsigned char readChar(std::FILE* in, bool* lineEnd = nullptr);
// Skips blanks and line ends, then reads up to the next blank or line end.
void readWord(std::FILE* in, std::string& out, bool& atEndOfInput);
// Skips the rest of the line and its line end.
void skipLine(std::FILE* in);
bool atEnd(std::FILE* in);
}  // namespace text_input

}  // namespace kvn
