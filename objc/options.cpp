/*
 * Turns the command line into QelOptions. Words are handled from left to right and write straight
 * into the options, so a later option overrides an earlier one, also when it comes from an option
 * file. The first bad word ends the reading with a result that the caller turns into a message,
 * and what was set before it remains set.
 */
#include "objc/options.h"

#include <filesystem>

#include "objc/source_text.h"

namespace kvn::qel {
namespace {

constexpr std::string_view kDefaultExtension = ".3dd";

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Sets `flag` from a sign that must be exactly "+" or "-".
bool setFlag(std::string_view sign, bool& flag) {
  // Anything else, including an empty sign, leaves the flag unchanged and makes the option
  // invalid.
  if (sign == "+") {
    flag = true;
    return true;
  }
  if (sign == "-") {
    flag = false;
    return true;
  }
  return false;
}

// Also tries the default extension, as an input file may be named without it. The error_code
// overloads report a failed lookup as not found and do not throw.
bool namesExistingPath(const std::string& word) {
  std::error_code ec;
  return std::filesystem::exists(word, ec) ||
         std::filesystem::exists(word + std::string(kDefaultExtension), ec);
}

bool readOptionFile(const std::string& name, QelOptions& options) {
  SourceText file;
  if (!file.load(name)) return false;
  std::string line;
  while (!file.atEnd()) {
    file.readLine(line);
    // Each line must hold one option; an empty line is too short to be one and fails the whole
    // file.
    if (!checkOptions(line, options)) return false;
  }
  return true;
}

}  // namespace

std::string_view cut2(std::string_view word) {
  return word.size() > 2 ? word.substr(2) : std::string_view{};
}

bool checkOptions(std::string_view word, QelOptions& options) {
  // With at least three characters, `rest` is never empty and rest[0] exists. The first character
  // is not examined here: "/EP+" splits into 'E', 'P' and the value "+".
  if (word.size() < 3) return false;
  const char letter1 = upper(word[1]);
  const std::string_view rest = cut2(word);
  const char letter2 = upper(rest[0]);
  const std::string_view value = rest.substr(1);
  switch (letter1) {
    case 'P':
      if (letter2 == 'O') {
        options.procTxt = std::string(value);
        return true;
      }
      return false;
    case 'E':
      return letter2 == 'P' && setFlag(value, options.echoParse);
    case 'D':
      return letter2 == 'W' && setFlag(value, options.displayWarnings);
    case 'O':
      if (letter2 == 'L') return setFlag(value, options.libraryOutput);
      // The letters alone decide for OB and SP; whatever follows them is ignored.
      if (letter2 == 'B') {
        options.hostLanguage = "OBJECT";
        return true;
      }
      if (letter2 == 'C') return setFlag(value, options.oldCode);
      return false;
    case 'M':
      return letter2 == 'S' && setFlag(value, options.singleSource);
    case 'G':
      return letter2 == 'D' && setFlag(value, options.genDebug);
    case 'S':
      if (letter2 == 'O') return setFlag(value, options.silentOutput);
      if (letter2 == 'P') {
        options.hostLanguage = "SRCPASCAL";
        return true;
      }
      return false;
    default:
      return false;
  }
}

ParameterResult readParameters(const std::vector<std::string>& args, QelOptions& options) {
  int fileArguments = 0;
  for (const std::string& arg : args) {
    const char first = arg.empty() ? '\0' : arg[0];
    // A word starting with "/" is a path when it names one.
    if (first == '-' || (first == '/' && !namesExistingPath(arg))) {
      if (!checkOptions(arg, options)) return ParameterResult::usage;
    } else if (first == '@') {
      if (!readOptionFile(arg.substr(1), options)) return ParameterResult::usage;
    } else if (fileArguments == 0) {
      ++fileArguments;
      options.inpFile = arg;
      // "cube" becomes "cube.3dd", while "cube.txt" is kept as given.
      if (arg.find('.') == std::string::npos) options.inpFile += kDefaultExtension;
    } else if (fileArguments == 1) {
      ++fileArguments;
      // Reported apart from the usage errors, so the caller can name the cause.
      if (arg.find('.') != std::string::npos) return ParameterResult::outFileHasExtension;
      options.outFile = arg;
    } else {
      return ParameterResult::usage;
    }
  }
  // Options alone are not enough: an input file is required, an output name is not.
  return fileArguments == 0 ? ParameterResult::usage : ParameterResult::ok;
}

}  // namespace kvn::qel
