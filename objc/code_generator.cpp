/*
 * Selects the generator for the run's host language and drives its two steps. The base class fixes
 * their order, derived generators supply the steps, and both stop the run through genError when
 * output fails.
 */
#include "objc/code_generator.h"

#include "objc/object_generator.h"
#include "objc/qel_stop.h"
#include "platform/console.h"

namespace kvn::qel {

generate3dCode::generate3dCode(std::string_view hl)
    : hostLanguage_(hl.substr(0, kMaxHostLanguageLength)) {}

generate3dCode::~generate3dCode() = default;

void generate3dCode::doYourJob() {
  generateSimpleObjects();
  generateComplexObjects();
}

void generate3dCode::genError(std::string_view s) const {
  std::string line = hostLanguage_;
  line += " Error : ";
  line += s;
  consoleWriteLine(line);
  stopWith(ExitCode::generatorError);
}

void runCodeGenerator(const QelOptions& options, const SymbolTables& tables) {
  if (options.hostLanguage == "OBJECT") {
    generate3dObject generator(tables, options);
    generator.doYourJob();
  } else if (options.hostLanguage != "SRCPASCAL") {
    // "SRCPASCAL" passes both tests, so such a run ends normally without output.
    consoleWriteLine("ERROR - Generator for " + options.hostLanguage + " not implemented yet.");
    stopWith(ExitCode::noGenerator);
  }
}

}  // namespace kvn::qel
