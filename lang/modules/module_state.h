// What the modules keep between calls, part of the library state: the
// lists of the lists module by handle, the folder listing of the files
// module, and the run's start and further command-line words for the
// system module.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvn {

// A numbered list (from 1) of numbers or of texts of any length.
struct ModuleList {
  bool holdsTexts = false;
  std::vector<double> numbers;
  std::vector<std::string> texts;

  std::size_t size() const { return holdsTexts ? texts.size() : numbers.size(); }
};

// The entries of one folder, read and sorted by name when the listing
// starts; `next` is the entry the next call gives.
struct FolderListing {
  struct Entry {
    std::string name;
    bool isFolder = false;
  };
  std::vector<Entry> entries;
  std::size_t next = 0;
  bool lastWasFolder = false;
};

struct ModuleState {
  // Every list a script made and has not freed, by its POINTER handle
  // (issued by the library's handles, so no getmem block shares it).
  // They are freed with the library state at the run's end.
  std::unordered_map<std::uint32_t, ModuleList> lists;
  FolderListing listing;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::vector<std::string> scriptArguments;
};

}  // namespace kvn
