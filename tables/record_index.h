// A hash index over the records of a RecordTable, by their key: finds a
// stored record without bisecting the table with string compares, so a
// lookup costs the same however many records the table holds. The table
// keeps it up to date as it adds and removes records; a table whose
// records are appended unordered or rewritten in place drops its index
// until it is cleared, since a keyed search of such a table is not a
// lookup by key any more.
#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>
#include <unordered_set>

#include "tables/cache_switch.h"

namespace kvn {

// A record type whose key can be hashed: `hashKey` agrees with
// `compareKeys` (equal keys, equal hashes).
template <class Record>
concept HashableKey = requires(const Record& r) {
  { r.hashKey() } -> std::convertible_to<std::size_t>;
};

inline std::size_t combineKeyHash(std::size_t seed, std::size_t part) {
  return seed ^ (part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Names are short: a byte-at-a-time hash is cheaper than a general one.
inline std::size_t hashKeyText(std::string_view text) {
  std::size_t h = 0xcbf29ce484222325ULL;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return h;
}

template <class Record>
class RecordIndex {
 public:
  static constexpr bool available = cachesOn && HashableKey<Record>;

  // Whether `lookUp` may answer for the table.
  bool usable() const { return available && valid_; }

  // The stored record with the key of `key`, or null.
  Record* lookUp(const Record& key) const {
    const auto found = records_.find(&key);
    return found == records_.end() ? nullptr : const_cast<Record*>(*found);
  }

  void added(const Record* stored) {
    if (usable()) records_.insert(stored);
  }
  void removed(const Record* stored) {
    if (usable()) records_.erase(stored);
  }
  void drop() {
    valid_ = false;
    records_.clear();
  }
  void reset() {
    valid_ = true;
    records_.clear();
  }

 private:
  struct KeyHash {
    std::size_t operator()(const Record* r) const {
      if constexpr (HashableKey<Record>) {
        return r->hashKey();
      } else {
        return 0;
      }
    }
  };
  struct SameKey {
    bool operator()(const Record* a, const Record* b) const { return Record::compareKeys(*a, *b) == 0; }
  };

  std::unordered_set<const Record*, KeyHash, SameKey> records_;
  bool valid_ = true;
};

}  // namespace kvn
