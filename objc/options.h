// The settings of a qel run, set only while the command line is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvn::qel {

struct QelOptions {
  std::string inpFile;             // the source file
  std::string outFile;             // a name without extension; not used further
  bool echoParse = false;          // /EP: progress and parse echo
  bool displayWarnings = true;     // /DW
  bool silentOutput = false;       // /SO
  bool genDebug = false;           // /GD
  bool singleSource = false;       // /MS
  bool libraryOutput = false;      // /OL: one more empty line at the end
  bool oldCode = false;            // /OC: object files in 6-byte reals
  std::string hostLanguage = "OBJECT";  // /OB, /SP: the code generator
  std::string procTxt = "procout.qel";  // /PO: the temporary module file
};

// `word` from its third character on.
std::string_view cut2(std::string_view word);

// Applies one option word (its first character, "/" or "-" on the command
// line, is not looked at). False when the word is no option.
bool checkOptions(std::string_view word, QelOptions& options);

enum class ParameterResult {
  ok,
  usage,               // show the usage text
  outFileHasExtension  // the output file argument has a "."
};

// Reads the arguments (without the program name) left to right: options,
// "@" option files and file arguments. Stops at the first argument that
// calls for the usage text or the output-file message.
ParameterResult readParameters(const std::vector<std::string>& args, QelOptions& options);

}  // namespace kvn::qel
