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
    if (base_ == nullptr || top_ + cells > size_) nextChunk(cells);
    std::uint64_t* taken = base_ + top_;
    top_ += cells;
    return taken;
  }

  void giveBack(const Mark& to) {
    if (to.chunk != chunk_) enter(to.chunk);
    top_ = to.top;
  }

 private:
  static constexpr std::size_t kChunkCells = std::size_t{1} << 16;

  void nextChunk(std::size_t cells) {
    std::size_t chunk = chunk_;
    if (!chunks_.empty()) ++chunk;
    while (chunk < chunks_.size() && sizes_[chunk] < cells) ++chunk;
    if (chunk == chunks_.size()) {
      const std::size_t size = std::max(kChunkCells, cells);
      chunks_.push_back(std::make_unique<std::uint64_t[]>(size));
      sizes_.push_back(size);
    }
    enter(chunk);
    top_ = 0;
  }

  // Makes `chunk` the one cells are taken from (the top left to the caller).
  void enter(std::size_t chunk) {
    chunk_ = chunk;
    base_ = chunk < chunks_.size() ? chunks_[chunk].get() : nullptr;
    size_ = chunk < chunks_.size() ? sizes_[chunk] : 0;
  }

  std::vector<std::unique_ptr<std::uint64_t[]>> chunks_;
  std::vector<std::size_t> sizes_;
  std::size_t chunk_ = 0;
  std::size_t top_ = 0;
  // The chunk cells are taken from, and its size.
  std::uint64_t* base_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace kvn
