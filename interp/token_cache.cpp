#include "interp/token_cache.h"

#include <utility>

namespace kvn {

void TokenCache::remember(std::int32_t line, int position, ScannedToken scan) {
  if (line < 1 || position < 0 || position >= kPositions) return;
  const auto index = static_cast<std::size_t>(line - 1);
  if (index >= lines_.size()) {
    lines_.resize(index + 1);
    furthestReadOnce_.resize(index + 1, -1);
  }
  if (!lines_[index]) {
    // A line read for the first time keeps nothing: only a scan at or
    // before one already made on it (the line read again) is kept.
    if (position > furthestReadOnce_[index]) {
      furthestReadOnce_[index] = static_cast<std::int16_t>(position);
      return;
    }
    lines_[index] = std::make_unique<LineTokens>();
  }
  LineTokens& tokens = *lines_[index];
  std::uint16_t& slot = tokens.slotOfPosition[static_cast<std::size_t>(position)];
  if (slot != 0) {
    tokens.scans[slot - 1] = std::move(scan);
    return;
  }
  tokens.scans.push_back(std::move(scan));
  slot = static_cast<std::uint16_t>(tokens.scans.size());
}

}  // namespace kvn
