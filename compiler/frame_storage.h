// The storage of compiled calls' variables: a stack of 8-byte cells in
// chunks that never move, so that a variable's address stays valid for as
// long as its call runs (the variable table and by-reference parameters
// hold it). A call takes its cells from the top and gives them back, all
// at once, when it ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kvn {

class FrameStorage {
 public:
  // Where the top stood before a call took its cells.
  struct Mark {
    std::size_t chunk = 0;
    std::size_t top = 0;
  };

  Mark mark() const { return {chunk_, top_}; }

  // `cells` cells, contiguous, their contents left as they were.
  std::uint64_t* take(std::size_t cells) {
    if (chunks_.empty() || top_ + cells > sizes_[chunk_]) nextChunk(cells);
    std::uint64_t* taken = chunks_[chunk_].get() + top_;
    top_ += cells;
    return taken;
  }

  void giveBack(const Mark& to) {
    chunk_ = to.chunk;
    top_ = to.top;
  }

 private:
  static constexpr std::size_t kChunkCells = std::size_t{1} << 16;

  void nextChunk(std::size_t cells) {
    if (!chunks_.empty()) ++chunk_;
    while (chunk_ < chunks_.size() && sizes_[chunk_] < cells) ++chunk_;
    if (chunk_ == chunks_.size()) {
      const std::size_t size = std::max(kChunkCells, cells);
      chunks_.push_back(std::make_unique<std::uint64_t[]>(size));
      sizes_.push_back(size);
    }
    top_ = 0;
  }

  std::vector<std::unique_ptr<std::uint64_t[]>> chunks_;
  std::vector<std::size_t> sizes_;
  std::size_t chunk_ = 0;
  std::size_t top_ = 0;
};

}  // namespace kvn
