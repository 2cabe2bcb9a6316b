// Branches not taken, passed over from a remembered skip: the first pass
// reads every token to the branch's end; later passes from the same
// position move there at once and leave the stop keyword read, as reading
// it does.
#include "interp/interpreter.h"
#include "tables/cache_switch.h"

namespace kvn {

void Interpreter::skipBranch(BranchSkip kind, const TokenSet& stopSet, int opener, int closer) {
  const int token = scanner_.token;
  if (!cachesOn || errorFlag || stopSet.contains(token) || token == tok::end || token == tok::error) {
    skipTo(stopSet, opener, closer);
    return;
  }
  const std::int32_t startLine = scanner_.lineNumber;
  const int startPos = scanner_.linePos;
  const auto set = static_cast<std::size_t>(kind);
  if (const RememberedSkip* skip = skips_.find(startLine, startPos, set); skip != nullptr && skip->ready) {
    scanner_.restore(skip->end);
    keywordFound(skip->end.token);
    return;
  }
  skipTo(stopSet, opener, closer);
  if (errorFlag || !stopSet.contains(scanner_.token)) return;
  if (!readBefore(startLine, startPos)) return;
  RememberedSkip* skip = skips_.entry(startLine, startPos, set);
  if (skip == nullptr) return;
  skip->ready = true;
  scanner_.markInto(skip->end);
}

}  // namespace kvn
