/*
 * Reads a text file of end-to-end test cases into Case values. The parser works in two passes: the
 * first cuts the file into titled cases and their sections without looking at what the sections
 * mean, and the second turns each section into files, runs and expectations according to its first
 * word. Sections about a run apply to the latest run, so their order matters, while files and the
 * trace belong to the whole case. Trouble is reported through the problem string, which holds the
 * last one found and is left untouched when there is none.
 */
#include "case_file.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace kvn::e2e {
namespace {

struct Section {
  std::string header;  // words after "--- "
  bool noEol = false;
  std::vector<std::string> lines;
  int lineNumber = 0;
};

// Every line gets a newline, so the lines a and b give "a\nb\n", or "a\nb" with noeol. Blank lines
// before the next header belong to the body and count as well.
std::string joinLines(const Section& s) {
  std::string out;
  for (const auto& line : s.lines) {
    out += line;
    out += '\n';
  }
  if (s.noEol && !out.empty()) out.pop_back();
  return out;
}

// For a blank string both ends meet and the result is empty. The casts are needed because isspace
// is undefined for negative char values.
std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

// Quotes group characters and are dropped themselves, and they may open inside a word: a"b c"d is
// the single word ab cd. There is no escape character, and an unclosed quote runs to the end of
// the line.
std::vector<std::string> splitArguments(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // Marking the word as begun here lets an empty pair of quotes produce an empty argument.
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Expects two-digit bytes separated by whitespace. At the first bad token it clears ok and returns
// the bytes read so far; empty input is valid and gives no bytes.
std::string bytesFromHex(const std::string& hex, bool& ok) {
  std::string out;
  std::istringstream in(hex);
  std::string token;
  ok = true;
  while (in >> token) {
    // Both digits are checked first because stoi would accept 8g as 8 and throw on zz.
    if (token.size() != 2 || !std::isxdigit(static_cast<unsigned char>(token[0])) ||
        !std::isxdigit(static_cast<unsigned char>(token[1]))) {
      ok = false;
      return out;
    }
    out += static_cast<char>(std::stoi(token, nullptr, 16));
  }
  return out;
}

std::vector<Case> parseCaseFile(const std::string& path, const std::string& displayName, std::string& problem) {
  std::vector<Case> cases;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot read " + path;
    return cases;
  }
  // Split into cases and sections.
  struct RawCase {
    std::string title;
    int lineNumber;
    std::vector<Section> sections;
  };
  std::vector<RawCase> raw;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // The file is opened in binary mode, so the carriage return of a CRLF line ending is still
    // there and is removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Headers are recognised everywhere, even within a body, so no body line can start with these
    // four characters. Anything before the first title matches no branch and is ignored.
    if (line.rfind("=== ", 0) == 0) {
      raw.push_back({trim(line.substr(4)), lineNumber, {}});
    } else if (line.rfind("--- ", 0) == 0 && !raw.empty()) {
      Section s;
      s.header = trim(line.substr(4));
      s.lineNumber = lineNumber;
      const std::string suffix = " noeol";
      // The length test keeps the suffix from being the whole header; stdout noeol becomes the
      // header stdout with noEol set.
      if (s.header.size() > suffix.size() &&
          s.header.compare(s.header.size() - suffix.size(), suffix.size(), suffix) == 0) {
        s.noEol = true;
        s.header = trim(s.header.substr(0, s.header.size() - suffix.size()));
      }
      raw.back().sections.push_back(std::move(s));
    } else if (!raw.empty() && !raw.back().sections.empty()) {
      raw.back().sections.back().lines.push_back(line);
    } else if (!raw.empty() && !trim(line).empty()) {
      // Only blank lines may stand between a title and its first section. Other text ends the
      // parse with an empty result, since no case has been built yet.
      problem = path + ":" + std::to_string(lineNumber) + ": text outside a section";
      return cases;
    }
  }

  for (const RawCase& rc : raw) {
    Case c;
    c.name = displayName + "/" + rc.title;
    c.location = path + ":" + std::to_string(rc.lineNumber);
    // Creates the first run on demand, so that input, settings or expectations may come before the
    // run section they belong to.
    auto currentRun = [&]() -> RunStep& {
      if (c.runs.empty()) c.runs.emplace_back();
      return c.runs.back();
    };
    bool sawRun = false;
    for (const Section& s : rc.sections) {
      std::istringstream words(s.header);
      std::string kind, arg1, arg2;
      words >> kind >> arg1 >> arg2;
      const std::string body = joinLines(s);
      const std::string where = path + ":" + std::to_string(s.lineNumber);
      if (kind == "file") {
        c.files.push_back({arg1, body});
      } else if (kind == "file-hex") {
        bool ok = true;
        c.files.push_back({arg1, bytesFromHex(body, ok)});
        if (!ok) problem = where + ": bad hex";
      } else if (kind == "copy") {
        // Without a second word the target is the last part of the path: data/a.txt is copied as
        // a.txt. If there is no slash, npos + 1 wraps to 0 and the whole name is kept.
        c.copies.emplace_back(arg1, arg2.empty() ? arg1.substr(arg1.find_last_of('/') + 1) : arg2);
      } else if (kind == "run") {
        // Only the first line of the section is the command line.
        const auto argv = splitArguments(s.lines.empty() ? std::string() : s.lines.front());
        if (argv.empty()) {
          problem = where + ": empty run";
          continue;
        }
        // The first run section fills the run that earlier sections may have created, and each
        // later one starts a new run. Testing runs.empty() instead would split stdin followed by
        // run into two runs.
        if (sawRun) c.runs.emplace_back();
        sawRun = true;
        RunStep& r = currentRun();
        r.program = argv[0];
        r.args.assign(argv.begin() + 1, argv.end());
      } else if (kind == "stdin") {
        currentRun().stdinText = body;
      } else if (kind == "env") {
        for (const auto& l : s.lines)
          if (!trim(l).empty()) currentRun().env.push_back(trim(l));
      } else if (kind == "stdout") {
        currentRun().checkStdout = true;
        currentRun().expectedStdout = body;
      } else if (kind == "stderr") {
        currentRun().checkStderr = true;
        currentRun().expectedStderr = body;
      } else if (kind == "exit") {
        currentRun().expectedExit = std::stoi(trim(body));
      } else if (kind == "trace") {
        c.checkTrace = true;
        c.expectedTrace = body;
      } else if (kind == "expect-file") {
        c.expectedFiles.push_back({arg1, body});
      } else if (kind == "expect-file-hex") {
        bool ok = true;
        c.expectedFiles.push_back({arg1, bytesFromHex(body, ok)});
        if (!ok) problem = where + ": bad hex";
      } else if (kind == "no-file") {
        c.absentFiles.push_back(arg1);
      } else {
        problem = where + ": unknown section '" + kind + "'";
      }
    }
    // A run without a program arises when sections such as stdin or exit appear but no valid run
    // section does. The case is still returned, so the caller has to look at problem.
    if (c.runs.empty() || c.runs.front().program.empty()) problem = c.location + ": case without a run";
    cases.push_back(std::move(c));
  }
  return cases;
}

}  // namespace kvn::e2e
