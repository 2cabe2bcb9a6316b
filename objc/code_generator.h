// The code-generator framework: after the second pass the generator of the
// run's host language writes the output for the collected definitions.
#pragma once

#include <string>
#include <string_view>

#include "objc/definitions.h"
#include "objc/options.h"

namespace kvn::qel {

inline constexpr std::size_t kMaxHostLanguageLength = 20;

class generate3dCode {
 public:
  explicit generate3dCode(std::string_view hl);
  virtual ~generate3dCode();

  // The two generation steps, run in this order by doYourJob.
  virtual void generateSimpleObjects() = 0;
  virtual void generateComplexObjects() = 0;

  void doYourJob();

  // Writes the host language, " Error : " and `s`, and stops the run with
  // exit code 254.
  [[noreturn]] void genError(std::string_view s) const;

  const std::string& hostLanguage() const { return hostLanguage_; }

 private:
  std::string hostLanguage_;
};

// Runs the generator of `options.hostLanguage`: "OBJECT" writes the object
// files, "SRCPASCAL" has no generator and writes nothing, any other stops
// the run with "ERROR - Generator for ... not implemented yet." (exit code
// 200).
void runCodeGenerator(const QelOptions& options, const SymbolTables& tables);

}  // namespace kvn::qel
