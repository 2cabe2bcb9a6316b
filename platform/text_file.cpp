/*
 * Gives files and the console one set of operations that answer with result codes, each checking
 * the open mode before it touches the stream. A successful open enters the object in the shared
 * registry and close takes it out, so closeAll can finish whatever is still open. Reading goes
 * through the text_input functions, which look ahead by pushing back a single character.
 */
#include "platform/text_file.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/io_result.h"
#include "platform/console.h"

namespace kvn {

int OpenTextFiles::closeAll() {
  int result = io_codes::ok;
  while (!files_.empty()) {
    // close() erases the file from files_, which would invalidate a running iterator, so the loop
    // takes the first element afresh until none is left. A failure does not stop the remaining
    // files from being closed.
    const int code = (*files_.begin())->close();
    if (result == io_codes::ok) result = code;
  }
  return result;
}

TextFile::TextFile(std::shared_ptr<OpenTextFiles> registry) : registry_(std::move(registry)) {}

// Also removes this object's pointer from the registry, which would otherwise dangle. On a closed
// file the call changes nothing.
TextFile::~TextFile() { close(); }

void TextFile::assign(std::string_view name) {
  name_.assign(name);
  assigned_ = true;
}

int TextFile::open(Mode mode, const char* hostMode, bool toConsole) {
  if (!assigned_) return io_codes::fileNotAssigned;
  // An open file is closed before the new open is tried. mode_ is set only on success, so a failed
  // open leaves the object closed and unregistered.
  if (mode_ != Mode::closed) close();
  if (name_.empty()) {
    console_ = true;
    stream_ = toConsole ? stdout : stdin;
  } else {
    errno = 0;
    std::FILE* f = std::fopen(name_.c_str(), hostMode);
    if (f == nullptr) return ioResultFromErrno(errno, name_);
    struct stat info {};
    // Opening a folder for reading can succeed in fopen, so the type is checked on the opened
    // descriptor.
    if (::fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
      std::fclose(f);
      return io_codes::accessDenied;
    }
    console_ = false;
    stream_ = f;
  }
  mode_ = mode;
  if (registry_) registry_->add(this);
  return io_codes::ok;
}

int TextFile::reset() { return open(Mode::input, "rb", false); }
int TextFile::rewrite() { return open(Mode::output, "wb", true); }

int TextFile::append() {
  // Mode "ab" would create a missing file, so stat turns that case into an error first. Unassigned
  // and console names are left to open().
  if (assigned_ && !name_.empty()) {
    struct stat info {};
    if (::stat(name_.c_str(), &info) != 0) return ioResultFromErrno(errno, name_);
  }
  return open(Mode::output, "ab", true);
}

int TextFile::close() {
  if (mode_ == Mode::closed) return io_codes::fileNotOpen;
  int result = io_codes::ok;
  // stdin and stdout belong to the whole process, so console output is flushed but the stream is
  // not closed.
  if (console_) {
    if (mode_ == Mode::output) {
      consoleFlush();
      if (consoleFailed()) result = io_codes::diskWriteError;
    }
  } else if (std::fclose(stream_) != 0) {
    // fclose writes out buffered data, so a full disk may show only here. The stream is gone even
    // on failure, hence the state is cleared either way.
    result = io_codes::diskWriteError;
  }
  stream_ = nullptr;
  mode_ = Mode::closed;
  console_ = false;
  if (registry_) registry_->erase(this);
  return result;
}

int TextFile::atEnd(bool& result) {
  if (mode_ == Mode::closed) return io_codes::fileNotOpen;
  if (mode_ == Mode::output) return io_codes::notOpenForInput;
  if (console_) consoleFlush();
  result = text_input::atEnd(stream_);
  return io_codes::ok;
}

int TextFile::write(std::string_view text) {
  if (mode_ == Mode::closed) return io_codes::fileNotOpen;
  if (mode_ == Mode::input) return io_codes::notOpenForOutput;
  if (console_) {
    consoleWrite(text);
    return consoleFailed() ? io_codes::diskWriteError : io_codes::ok;
  }
  // fwrite may only fill the buffer, so text accepted here can still fail at close.
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
    return io_codes::diskWriteError;
  }
  return io_codes::ok;
}

int TextFile::readCheck() const {
  if (mode_ == Mode::closed) return io_codes::fileNotOpen;
  if (mode_ == Mode::output) return io_codes::notOpenForInput;
  // Pending output, such as a prompt, must appear before the read waits for input.
  if (console_) consoleFlush();
  return io_codes::ok;
}

int TextFile::readLine(std::string& out, std::size_t maxLength) {
  out.clear();
  if (int code = readCheck()) return code;
  lineEndTaken_ = false;
  text_input::readLine(stream_, out, maxLength);
  return io_codes::ok;
}

int TextFile::readChar(unsigned char& out) {
  if (int code = readCheck()) return code;
  bool lineEnd = false;
  out = text_input::readChar(stream_, &lineEnd);
  // Overwritten by each character, so the flag holds only if the latest one was a line end.
  lineEndTaken_ = lineEnd;
  return io_codes::ok;
}

int TextFile::readWord(std::string& out, bool& atEndOfInput) {
  out.clear();
  atEndOfInput = true;
  if (int code = readCheck()) return code;
  lineEndTaken_ = false;
  text_input::readWord(stream_, out, atEndOfInput);
  return io_codes::ok;
}

int TextFile::skipLine() {
  if (int code = readCheck()) return code;
  // With "A\nB", two readChar calls take 'A' and the line end. Skipping again would lose the line
  // "B", so the flag is used up instead.
  if (lineEndTaken_) {
    lineEndTaken_ = false;
    return io_codes::ok;
  }
  text_input::skipLine(stream_);
  return io_codes::ok;
}

namespace text_input {
namespace {

// Whether the next character is a line feed, left unread.
bool lineFeedFollows(std::FILE* in) {
  const int next = std::getc(in);
  if (next != EOF) std::ungetc(next, in);
  return next == '\n';
}

// Whether c (just read) ends the line: LF, or CR before LF (the LF is
// then consumed too).
bool endsLine(std::FILE* in, int c) {
  if (c == '\n') return true;
  if (c != '\r' || !lineFeedFollows(in)) return false;
  std::getc(in);
  return true;
}

}  // namespace

// The LF stays unread for skipLine: "AB\r\n" gives "AB" and consumes the CR. A CR without LF is
// kept as text, and text beyond maxLength waits for the next read.
void readLine(std::FILE* in, std::string& out, std::size_t maxLength) {
  while (out.size() < maxLength) {
    const int c = std::getc(in);
    if (c == EOF) return;
    if (c == '\n') {
      std::ungetc(c, in);
      return;
    }
    if (c == '\r' && lineFeedFollows(in)) return;
    out.push_back(static_cast<char>(c));
  }
}

// lineEnd is only ever set to true, so the caller must start it at false. End of input does not
// set it.
unsigned char readChar(std::FILE* in, bool* lineEnd) {
  const int c = std::getc(in);
  if (c == EOF) return 26;
  if (endsLine(in, c)) {
    if (lineEnd != nullptr) *lineEnd = true;
    return '\n';
  }
  return static_cast<unsigned char>(c);
}

// The word may lie on a later line, since leading line ends are skipped. atEndOfInput is true only
// if no word was found; a word cut off by the end of input still gives false.
void readWord(std::FILE* in, std::string& out, bool& atEndOfInput) {
  int c = std::getc(in);
  while (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = std::getc(in);
  atEndOfInput = c == EOF;
  while (c != EOF && c != ' ' && c != '\t' && c != '\n') {
    if (c == '\r' && lineFeedFollows(in)) return;
    out.push_back(static_cast<char>(c));
    c = std::getc(in);
  }
  if (c != EOF) std::ungetc(c, in);
}

void skipLine(std::FILE* in) {
  int c = std::getc(in);
  while (c != EOF && c != '\n') c = std::getc(in);
}

// Finding out takes a real read, so on a terminal this can wait for input.
bool atEnd(std::FILE* in) {
  const int c = std::getc(in);
  if (c == EOF) return true;
  std::ungetc(c, in);
  return false;
}

}  // namespace text_input

}  // namespace kvn
