// A hash index over the records of a RecordTable, by their key: finds a
// stored record without bisecting the table with string compares, so a
// lookup costs the same however many records the table holds. The table
// keeps it up to date as it adds and removes records; a table whose
// records are appended unordered or rewritten in place drops its index
// until it is cleared, since a keyed search of such a table is not a
// lookup by key any more.
//
// Open addressing with linear probing: a power-of-two array of slots,
// at most half full; a removal shifts the following slots of its run back
// so that no probe ever stops early.
#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>
#include <vector>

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
  std::size_t h = static_cast<std::size_t>(0xcbf29ce484222325ULL);  // cut to 32 bits in WebAssembly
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
    if (slots_.empty()) return nullptr;
    const std::size_t hash = hashOf(key);
    for (std::size_t i = hash & mask(); slots_[i].record != nullptr; i = (i + 1) & mask()) {
      if (slots_[i].hash == hash && Record::compareKeys(*slots_[i].record, key) == 0) {
        return const_cast<Record*>(slots_[i].record);
      }
    }
    return nullptr;
  }

  void added(const Record* stored) {
    if (!usable()) return;
    if ((count_ + 1) * 2 > slots_.size()) grow();
    place({hashOf(*stored), stored});
    ++count_;
  }

  void removed(const Record* stored) {
    if (!usable() || slots_.empty()) return;
    std::size_t hole = hashOf(*stored) & mask();
    while (slots_[hole].record != stored) {
      if (slots_[hole].record == nullptr) return;
      hole = (hole + 1) & mask();
    }
    for (std::size_t next = (hole + 1) & mask(); slots_[next].record != nullptr; next = (next + 1) & mask()) {
      const std::size_t home = slots_[next].hash & mask();
      // The slot stays if its home lies cyclically after the hole, up to it.
      const bool staysPut = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (staysPut) continue;
      slots_[hole] = slots_[next];
      hole = next;
    }
    slots_[hole] = Slot{};
    --count_;
  }

  void drop() {
    valid_ = false;
    clearSlots();
  }
  void reset() {
    valid_ = true;
    clearSlots();
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    const Record* record = nullptr;
  };

  static std::size_t hashOf(const Record& r) {
    if constexpr (HashableKey<Record>) {
      return r.hashKey();
    } else {
      return 0;
    }
  }

  std::size_t mask() const { return slots_.size() - 1; }

  void place(const Slot& slot) {
    std::size_t i = slot.hash & mask();
    while (slots_[i].record != nullptr) i = (i + 1) & mask();
    slots_[i] = slot;
  }

  void grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.record != nullptr) place(slot);
    }
  }

  void clearSlots() {
    slots_.clear();
    count_ = 0;
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  bool valid_ = true;
};

}  // namespace kvn
