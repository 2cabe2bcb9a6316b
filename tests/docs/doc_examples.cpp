/*
 * Turns the marked examples of a markdown document into lists of steps, each a file to write or a
 * command to run. extractExamples() scans the lines and hands markers and fenced blocks to an
 * Extractor in document order. A marker either adds a run at once or waits in pending_ for the
 * next block, and result blocks then attach to the latest run through attachTo_. Errors are
 * collected as "document:line: text" and the scan goes on. finish() must follow the last block,
 * and examples() comes after it.
 */
#include "doc_examples.h"

#include <cctype>
#include <map>
#include <optional>
#include <sstream>

namespace kvn::docs {
namespace {

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Hexadecimal byte pairs separated by blanks; "|" starts a remark that
// runs to the end of its line.
bool bytesFromHex(const std::string& text, std::string& bytes) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Without a "|" find() gives npos, and substr() then takes the whole line.
    std::istringstream words(line.substr(0, line.find('|')));
    std::string w;
    while (words >> w) {
      if (w.size() != 2 || !std::isxdigit(static_cast<unsigned char>(w[0])) ||
          !std::isxdigit(static_cast<unsigned char>(w[1])))
        return false;
      // "0a" gives the byte 10. When a later pair is bad, the bytes decoded before it stay in the
      // result.
      bytes += static_cast<char>(std::stoi(w, nullptr, 16));
    }
  }
  return true;
}

// The name also becomes a file name, with ".kvn" added, so dots and slashes are refused.
bool validName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

struct Marker {
  int line = 0;
  std::string name;
  std::string file;
  std::string run;
  std::vector<std::string> env;
  std::vector<std::string> needs;
  int exit = 0;
};

class Extractor {
 public:
  Extractor(const std::string& document, std::vector<std::string>& problems)
      : document_(document), problems_(problems) {}

  // Reads a body such as "hello; run: kavrin a.kvn; exit: 2": the name first, then key and value
  // pairs in any order. env and needs may be repeated and add up; for the other keys the last
  // value wins.
  void marker(const std::string& body, int line) {
    if (pending_) problem(pending_->line, "marker without its block");
    pending_.reset();
    // Cleared before anything can fail, so that result blocks after a bad marker do not attach to
    // the run of an earlier example.
    attachTo_ = nullptr;
    Marker m;
    m.line = line;
    std::istringstream parts(body);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, ';')) {
      part = trim(part);
      if (first) {
        m.name = part;
        first = false;
        continue;
      }
      // Splits at the first colon, so a value may contain further colons, but not a semicolon.
      const auto colon = part.find(':');
      if (colon == std::string::npos) {
        problem(line, "marker part without a key: " + part);
        continue;
      }
      const std::string key = trim(part.substr(0, colon));
      const std::string value = trim(part.substr(colon + 1));
      if (key == "file") {
        m.file = value;
      } else if (key == "run") {
        m.run = value;
      } else if (key == "env") {
        m.env.push_back(value);
      } else if (key == "needs") {
        m.needs.push_back(value);
      } else if (key == "exit") {
        m.exit = std::atoi(value.c_str());
      } else {
        problem(line, "unknown marker key " + key);
      }
    }
    if (!validName(m.name)) {
      problem(line, "example name must be letters, digits, '-' or '_': " + m.name);
      return;
    }
    // Markers that share a name add their steps to one example, which is how an example gets
    // several files and runs.
    DocExample& ex = example(m);
    for (const auto& n : m.needs) ex.needs.push_back(n);
    if (!m.file.empty() && !m.run.empty()) {
      problem(line, "a marker names a file or a run, not both");
      return;
    }
    if (!m.run.empty()) {
      ExampleStep step = runStep(m, splitWords(m.run));
      if (step.command.empty() || (step.command[0] != "kavrin" && step.command[0] != "qel")) {
        problem(line, "a run starts with kavrin or qel: " + m.run);
        return;
      }
      ex.steps.push_back(step);
      attachTo_ = &ex.steps.back();
      return;
    }
    pending_ = m;
  }

  void block(const std::string& info, const std::string& content, int line) {
    if (pending_) {
      Marker m = *pending_;
      // The marker is used up by this block even when the block turns out to be wrong, so it is
      // not reported a second time as left over.
      pending_.reset();
      DocExample& ex = example(m);
      ExampleStep file;
      file.line = m.line;
      file.content = content;
      if (!m.file.empty()) {
        file.fileName = m.file;
        ex.steps.push_back(file);
        attachTo_ = nullptr;
        return;
      }
      if (info != "kvn") {
        problem(line, "a marker without file or run belongs to a ```kvn block");
        return;
      }
      file.fileName = m.name + ".kvn";
      ex.steps.push_back(file);
      // A marker with only a name stands for two steps: "hello" writes the block to hello.kvn and
      // then runs kavrin on it, with the marker's env and exit code.
      ex.steps.push_back(runStep(m, {"kavrin", m.name + ".kvn"}));
      // Taken after both pushes, as a push may move the steps and leave an older pointer dangling.
      attachTo_ = &ex.steps.back();
      return;
    }
    if (info == "input" || info == "output" || info == "stderr" || info == "trace") {
      if (!attachTo_) {
        problem(line, "```" + info + " block that follows no example run");
        return;
      }
      bool& has = info == "input"    ? attachTo_->hasInput
                  : info == "output" ? attachTo_->checkOutput
                  : info == "stderr" ? attachTo_->hasErrors
                                     : attachTo_->checkTrace;
      std::string& text = info == "input"    ? attachTo_->input
                          : info == "output" ? attachTo_->expectedOutput
                          : info == "stderr" ? attachTo_->expectedErrors
                                             : attachTo_->expectedTrace;
      // A second block of the same sort is reported, and its text replaces the first.
      if (has) problem(line, "second ```" + info + " block for one run");
      has = true;
      text = content;
      return;
    }
    // The rest of the info string is the file name, so "hex out.bin" gives the bytes expected in
    // out.bin. One run may have several of these blocks.
    if (startsWith(info, "hex ")) {
      if (!attachTo_) {
        problem(line, "```hex block that follows no example run");
        return;
      }
      std::string bytes;
      if (!bytesFromHex(content, bytes)) problem(line, "```hex block with a bad byte");
      attachTo_->expectedFiles.emplace_back(trim(info.substr(4)), bytes);
      return;
    }
    if (info == "kvn" || info == "3dd") problem(line, "```" + info + " block without an example marker");
    // An unrelated block ends the attachment, so an output block after it is reported instead of
    // being tied to a run further up.
    attachTo_ = nullptr;
  }

  void finish() {
    if (pending_) problem(pending_->line, "marker without its block");
  }

  std::vector<DocExample> examples() {
    std::vector<DocExample> out;
    for (const auto& name : order_) {
      const DocExample& ex = byName_.at(name);
      for (const auto& need : ex.needs)
        if (!byName_.count(need)) problem(ex.line, "example " + name + " needs unknown example " + need);
      out.push_back(ex);
    }
    return out;
  }

 private:
  void problem(int line, const std::string& what) {
    problems_.push_back(document_ + ":" + std::to_string(line) + ": " + what);
  }

  DocExample& example(const Marker& m) {
    auto it = byName_.find(m.name);
    if (it == byName_.end()) {
      DocExample ex;
      ex.document = document_;
      ex.name = m.name;
      ex.line = m.line;
      // The map sorts by name, so the order of first appearance is kept separately.
      order_.push_back(m.name);
      it = byName_.emplace(m.name, ex).first;
    }
    return it->second;
  }

  static ExampleStep runStep(const Marker& m, std::vector<std::string> command) {
    ExampleStep step;
    step.line = m.line;
    step.isRun = true;
    step.command = std::move(command);
    step.env = m.env;
    step.expectedExit = m.exit;
    return step;
  }

  std::string document_;
  std::vector<std::string>& problems_;
  std::optional<Marker> pending_;
  // The run that ```input/```output/```trace blocks attach to: always the
  // step pushed last, so no later push can move it.
  ExampleStep* attachTo_ = nullptr;
  // Adding an entry does not move the others, so attachTo_ stays valid when a new example is
  // created.
  std::map<std::string, DocExample> byName_;
  std::vector<std::string> order_;
};

}  // namespace

void PrintTo(const DocExample& example, std::ostream* os) {
  *os << example.document << ":" << example.line << " " << example.name;
}

std::vector<DocExample> extractExamples(const std::string& markdown, const std::string& document,
                                        std::vector<std::string>& problems) {
  Extractor extractor(document, problems);
  std::istringstream in(markdown);
  std::string line;
  int lineNumber = 0;
  const std::string open = "<!-- example:";
  while (std::getline(in, line)) {
    ++lineNumber;
    // Drops the carriage return left by Windows line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = trim(line);
    if (startsWith(t, open)) {
      // The length test keeps the closing "-->" from overlapping the opening: 13 characters and 3
      // make 16 the shortest marker.
      if (t.size() < open.size() + 3 || t.compare(t.size() - 3, 3, "-->") != 0) {
        problems.push_back(document + ":" + std::to_string(lineNumber) + ": marker not closed on its line");
        continue;
      }
      extractor.marker(t.substr(open.size(), t.size() - open.size() - 3), lineNumber);
      continue;
    }
    // Looks at the untrimmed line, so an indented fence opens no block, while a marker or a
    // closing fence may be indented.
    if (startsWith(line, "```")) {
      const std::string info = trim(line.substr(3));
      const int start = lineNumber;
      std::string content;
      bool closed = false;
      // Takes lines until the closing fence, so a marker shown inside a block is plain content.
      while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (trim(line) == "```") {
          closed = true;
          break;
        }
        content += line;
        content += '\n';
      }
      // An open block swallows the rest of the document. It is reported at its first line and
      // still handed on.
      if (!closed) problems.push_back(document + ":" + std::to_string(start) + ": fenced block not closed");
      extractor.block(info, content, start);
    }
  }
  extractor.finish();
  return extractor.examples();
}

}  // namespace kvn::docs
