// What the scanner has already read: each completed scan remembered by the
// line and position it started from, so that a statement run again is read
// without scanning its text again. A line's scans are kept from its second
// reading on, so a line read once costs almost nothing. Scans that ended in an error or at the
// end of the script are never remembered: they always go through the real
// scanner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvn {

// One completed scan.
struct ScannedToken {
  // The token code; for a word that is no keyword, tok::unknownIdentifier:
  // its meaning depends on the routines and variables of the moment and is
  // looked up each time.
  int code = 0;
  bool isWord = false;
  bool hasNumber = false;  // a number literal whose text converts: `number`
  std::int32_t endLine = 0;
  int endPos = 0;
  double number = 0.0;
  std::string text;  // words in capitals, the contents of strings, number texts
};

class TokenCache {
 public:
  // The scan that started at (line, position), or null.
  const ScannedToken* find(std::int32_t line, int position) const {
    if (line < 1 || static_cast<std::size_t>(line) > lines_.size()) return nullptr;
    const LineTokens* tokens = lines_[static_cast<std::size_t>(line - 1)].get();
    if (tokens == nullptr || position < 0 || position >= kPositions) return nullptr;
    const std::uint16_t slot = tokens->slotOfPosition[static_cast<std::size_t>(position)];
    return slot == 0 ? nullptr : &tokens->scans[slot - 1];
  }

  void remember(std::int32_t line, int position, ScannedToken scan);

  // Forgets everything: a new script is loaded.
  void clear() {
    lines_.clear();
    furthestReadOnce_.clear();
  }

 private:
  // Lines hold at most 255 characters: a scan starts at 1 to 256 (0 is
  // treated as 1 by the scanner).
  static constexpr int kPositions = 258;
  struct LineTokens {
    std::uint16_t slotOfPosition[kPositions] = {};  // index into `scans` + 1; 0: none
    std::vector<ScannedToken> scans;
  };
  std::vector<std::unique_ptr<LineTokens>> lines_;
  // For a line whose scans are not kept yet: the furthest position a scan
  // started from on it, -1 for none.
  std::vector<std::int16_t> furthestReadOnce_;
};

}  // namespace kvn
