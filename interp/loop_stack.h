// The loops open in the running script, innermost last: their records in
// the loop table by level (1 is the outermost) and, for FOR loops met at
// their ENDFOR, what ENDFOR needs of them held directly. A routine's loops
// lie above the depth at which it started (its frame's loop base).
#pragma once

#include <memory>
#include <vector>

#include "interp/for_loop_binding.h"
#include "tables/tables.h"

namespace kvn {

class LoopStack {
 public:
  LoopStack() : table_(std::make_unique<LoopTable>("LOOP")) {}

  int depth() const { return depth_; }
  LoopTable& table() { return *table_; }

  // One level deeper, for a loop about to be put at the new level: what
  // was bound there is gone.
  int open();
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

  // The binding of the FOR loop at `level`, made valid by its filler.
  ForLoopBinding& bindingAt(int level);
  // The binding at `level` if it holds; null otherwise.
  ForLoopBinding* boundAt(int level) {
    if (level < 0 || static_cast<std::size_t>(level) >= bindings_.size()) return nullptr;
    ForLoopBinding& binding = bindings_[static_cast<std::size_t>(level)];
    return binding.valid ? &binding : nullptr;
  }

 private:
  std::unique_ptr<LoopTable> table_;
  int depth_ = 0;
  std::vector<ForLoopBinding> bindings_;  // by level
};

}  // namespace kvn
