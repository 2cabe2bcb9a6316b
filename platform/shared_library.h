// A shared library opened while the program runs, by its versioned file
// name (the name the build found it under), so that a program that never
// needs it never loads it. It stays loaded until the process ends.
#pragma once

#include <string>

namespace kvn {

class SharedLibrary {
 public:
  explicit SharedLibrary(std::string fileName);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Sets `function` to the library's function `name`; null (and the
  // failure noted) when the library or the function is missing.
  template <class Function>
  void find(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(address(name));
  }

  // Empty while the library and every function asked for were found,
  // else the first failure: "Cannot load LIBRARY" or
  // "Cannot load NAME from LIBRARY".
  const std::string& failure() const { return failure_; }

 private:
  void* address(const char* name);

  std::string fileName_;
  void* handle_ = nullptr;
  std::string failure_;
};

// The function table `Table` of the library file `fileName`: opened and
// filled by `findFunctions` at the first call, with the library's failure
// (empty when everything was found) in its `failure`; the same table for
// the whole run.
template <class Table, void (*findFunctions)(SharedLibrary&, Table&)>
const Table& loadedLibrary(const char* fileName) {
  static SharedLibrary library(fileName);
  static const Table table = [] {
    Table functions;
    findFunctions(library, functions);
    functions.failure = library.failure();
    return functions;
  }();
  return table;
}

}  // namespace kvn
