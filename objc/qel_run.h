// The state of one qel run: its settings, the scanner over the source, the
// symbol tables and the temporary module file.
#pragma once

#include "objc/definitions.h"
#include "objc/module_file.h"
#include "objc/options.h"
#include "objc/scanner.h"

namespace kvn::qel {

struct QelRun {
  explicit QelRun(const QelOptions& opts) : options(opts), moduleFile(opts.procTxt) {}

  const QelOptions& options;
  SourceScanner scanner;
  SymbolTables tables;
  ModuleFile moduleFile;
};

}  // namespace kvn::qel
