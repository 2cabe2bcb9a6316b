/*
 * Finds a keyword's token code by hashing the word into a table that is filled from kKeywords on
 * the first call and only read afterwards.
 */
#include "interp/word_index.h"

#include <array>

#include "interp/keywords.h"

namespace kvn {
namespace {

// An open-addressing table of the keywords.
class KeywordIndex {
 public:
  KeywordIndex() {
    for (const Keyword& keyword : kKeywords) {
      std::size_t slot = hash(keyword.word);
      while (slots_[slot] != nullptr) slot = (slot + 1) & (kSlots - 1);
      slots_[slot] = &keyword;
    }
  }

  int find(std::string_view word) const {
    // hash reads word[1], so empty and one-letter words must be turned away first.
    if (word.size() < 2 || word.size() > 10) return -1;
    std::size_t slot = hash(word);
    // An empty slot ends the search, so the table must never fill up: kSlots has to stay above the
    // number of keywords.
    while (const Keyword* keyword = slots_[slot]) {
      if (keyword->word == word) return keyword->code;
      slot = (slot + 1) & (kSlots - 1);
    }
    return -1;
  }

 private:
  static constexpr std::size_t kSlots = 256;
  static std::size_t hash(std::string_view word) {
    const auto first = static_cast<unsigned char>(word.front());
    const auto second = static_cast<unsigned char>(word[1]);
    const auto last = static_cast<unsigned char>(word.back());
    return (first * 7u + second * 31u + last * 3u + word.size() * 131u) & (kSlots - 1);
  }
  std::array<const Keyword*, kSlots> slots_{};
};

}  // namespace

int keywordCode(std::string_view word) {
  static const KeywordIndex index;
  return index.find(word);
}

}  // namespace kvn
