// The loops open in the running script, innermost last: their records in
// the loop table by level (1 is the outermost). A routine's loops lie above
// the depth at which it started (its frame's loop base).
#pragma once

#include <memory>
#include <vector>

#include "tables/tables.h"

namespace kvn {

class LoopStack {
 public:
  LoopStack() : table_(std::make_unique<LoopTable>("LOOP")) {}

  int depth() const { return depth_; }
  LoopTable& table() { return *table_; }

  // One level deeper, for a loop about to be put at the new level.
  int open() { return ++depth_; }
  // The loop at `level` is left: its record goes and the depth falls below it.
  void leave(int level);
  // The innermost loop above `base` into the table's current buffer; false
  // when there is none.
  bool findInnermost(int base);
  // Every loop above `base` is dropped (its routine ended).
  void dropAbove(int base);
  // No loop is open; the records stay until their levels are opened again.
  void unwind() { depth_ = 0; }
  // A new script: an empty table.
  void clear() { table_ = std::make_unique<LoopTable>("LOOP"); }

 private:
  std::unique_ptr<LoopTable> table_;
  int depth_ = 0;
};

}  // namespace kvn
