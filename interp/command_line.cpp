/*
 * Turns the program's words into the name of the script to run and the words meant for the script
 * itself. parseCommandLine sorts the words from left to right into options, option files and file
 * names; an option goes to optionError, which writes the usage text through showUsage and ends the
 * program. So parseCommandLine returns only with exactly one name found. scriptArguments goes
 * through the same list on its own and takes what follows the first `--`, where parseCommandLine
 * stops.
 */
#include "interp/command_line.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "platform/console.h"
#include "platform/exit_actions.h"
#include "platform/graphics.h"
#include "platform/text_file.h"

namespace kvn {
namespace {

constexpr std::string_view kDefaultExtension = ".kvn";
constexpr std::string_view kArgumentsMark = "--";

bool pathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A word beginning with "/" that names an existing file or folder, or does
// so with the default extension, is a file argument, not an option.
bool isSlashPath(const std::string& word) {
  return pathExists(word) || pathExists(word + std::string(kDefaultExtension));
}

void readOptionFile(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  struct stat info {};
  // On some systems fopen succeeds on a folder, so the file type is checked as well. showUsage
  // does not return, which is why f is not null below.
  if (f == nullptr || ::fstat(fileno(f), &info) != 0 || S_ISDIR(info.st_mode)) {
    if (f != nullptr) std::fclose(f);
    showUsage();
  }
  // Every line is an option, and every option ends the program: only an
  // empty file comes back.
  if (!text_input::atEnd(f)) {
    std::string line;
    text_input::readLine(f, line, kCommandWordLimit);
    std::fclose(f);
    optionError(line);
  }
  std::fclose(f);
}

}  // namespace

void showUsage() { showUsage(false); }

void showUsage(bool help) {
  graphics().close();
  consoleWriteLine();
  consoleWriteLine("    Kavrin V1.0 - the 3D wire-frame script animator, A Scrivo Program");
  consoleWriteLine("    Runs .kvn scripts that draw and move wire-frame objects.");
  consoleWriteLine("usage: Kavrin [e-options] input-file [e-options]");
  consoleWriteLine("e-options:     @optfile - file of options");
  consoleWriteLine("               options  - options displayed below");
  consoleWriteLine("options: /      /       - Non defined for this version");
  consoleWriteLine();
  consoleWriteLine("Notice - in option files, place each option in a line by itself.");
  consoleWriteLine();
  if (help) {
    // What the usage text above leaves out, on standard error so that the
    // text itself stays as it always was.
    consoleFlush();
    diagnosticWriteLine("kavrin --check input-file   reads the script without running it and reports on");
    diagnosticWriteLine("                            standard error what a run would stop at and names");
    diagnosticWriteLine("                            declared nowhere; exit code 0 clean, 1 warnings, 100 errors");
    diagnosticWriteLine("KAVRIN_GRAPHICS=window|gif:FILE|png:FILE|trace:FILE|none (several: comma-separated)");
    diagnosticWriteLine("                            chooses where drawings go; unset, a window when a display");
    diagnosticWriteLine("                            is reachable, otherwise none: nothing is drawn");
    diagnosticWriteLine("After MAIN, every script waits for a key (the next byte of standard input when no");
    diagnosticWriteLine("window is open; the end of the input ends the wait): `kavrin demo < /dev/null`.");
  }
  endProgram(1);
}

void optionError(std::string_view word) {
  // The length test comes first so that a lone `-` or an empty line never has its second character
  // read. `/h` and `-Help` go straight to the longer help; `-x` writes the error lines and ends
  // inside showUsage(false), before the last line here.
  if (word.size() < 2 || (word[1] != 'h' && word[1] != 'H')) {
    graphics().close();
    consoleWriteLine("Morvex .QVX Animator Program parameter error");
    consoleWriteLine();
    showUsage(false);
  }
  showUsage(true);
}

std::string parseCommandLine(const std::vector<std::string>& words) {
  std::string scriptFileName;
  bool haveScript = false;
  for (const std::string& fullWord : words) {
    // The mark is compared with the uncut word and must match it whole; `--x` is read as an
    // option.
    if (fullWord == kArgumentsMark) break;
    const std::string word = fullWord.substr(0, kCommandWordLimit);
    const char first = word.empty() ? '\0' : word[0];
    // A word starting with `-` is an option even if a file of that name exists; only `/` words are
    // looked up on disk.
    if (first == '-' || (first == '/' && !isSlashPath(word))) {
      optionError(word);
    } else if (first == '@') {
      readOptionFile(word.substr(1));
    } else {
      // A flag is kept instead of testing the name for emptiness, because an empty word also lands
      // here and counts as the one name.
      if (haveScript) showUsage();
      haveScript = true;
      scriptFileName = word.substr(0, kScriptNameLimit);
    }
  }
  if (!haveScript) showUsage();
  if (scriptFileName.find('.') == std::string::npos) {
    scriptFileName.append(kDefaultExtension);
    // The limit holds after the extension too: a name of 78 characters grows to 82 and is cut back
    // to 80.
    if (scriptFileName.size() > kScriptNameLimit) scriptFileName.resize(kScriptNameLimit);
  }
  return scriptFileName;
}

std::vector<std::string> scriptArguments(const std::vector<std::string>& words) {
  const auto mark = std::find(words.begin(), words.end(), kArgumentsMark);
  if (mark == words.end()) return {};
  // When the mark is the last word, this range is empty. The words are not cut to
  // kCommandWordLimit.
  return {mark + 1, words.end()};
}

}  // namespace kvn
