// The temporary module file: MODULE text is copied to it line by line. It
// is created at the first MODULE command of the second pass and closed at
// the end of that pass. The empty name is the console.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kvn::qel {

class ModuleFile {
 public:
  explicit ModuleFile(std::string name) : name_(std::move(name)) {}
  ~ModuleFile();
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  const std::string& name() const { return name_; }
  // Creates the file the first time; false when it cannot be created.
  bool open();
  // Appends a line; false on a write failure.
  bool writeLine(std::string_view line);
  // Closes the file when it is open; false when its data could not be
  // written out.
  bool close();

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  bool ok_ = true;
};

}  // namespace kvn::qel
