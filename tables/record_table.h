// A keyed in-memory table of fixed-size records: an ordered set of records
// with unique keys, three record buffers through which callers read and
// write records, a cursor for walking the records in key order, and keyed
// operations whose key is taken from the buffer `current`.
//
// Walking a table in key order (every record arrives in `current` once):
//   countRecords(); if recordCount() == 0 stop;
//   first(); next();
//   while (!atEnd()) { next(); use current(); }
//   shift(); use current();
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exit_actions.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"
#include "tables/calendar.h"
#include "tables/record_bytes.h"
#include "tables/record_index.h"

namespace kvn {

template <class Record>
class RecordTable {
 public:
  static constexpr std::size_t maxRecords = limits::tableCapacity;
  static constexpr std::size_t nameCapacity = 38;

  explicit RecordTable(std::string_view name) : name_(name.substr(0, nameCapacity)) {
    entries_.reserve(50);
  }
  virtual ~RecordTable() = default;
  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;

  const std::string& name() const { return name_; }

  // The buffers. `shift` rotates their roles: re-read a role after
  // `shift` or `next` rather than keeping a reference.
  Record& current() { return buffers_[current_]; }
  Record& previous() { return buffers_[previous_]; }
  Record& lookAhead() { return buffers_[lookAhead_]; }
  Record& scratch() { return scratch_; }

  // Keyed operations on the key held in `current`.
  bool find() {
    scratch_ = current();
    current().tag = -1;
    if (index_.usable()) {
      const Record* stored = index_.lookUp(current());
      if (stored == nullptr) return false;
      current() = *stored;
      return true;
    }
    std::size_t index = 0;
    if (!search(current(), index)) return false;
    current() = *entries_[index];
    return true;
  }

  void put() {
    current().tag = -1;
    scratch_ = current();
    insertOrReplace(scratch_, nullptr);
  }

  // As `put`; when a record of the key was stored, it is copied to
  // `former` before it is replaced, and the result is true.
  bool putReplacing(Record& former) {
    current().tag = -1;
    scratch_ = current();
    return insertOrReplace(scratch_, &former);
  }

  // As `remove`; the record removed is copied to `removed`.
  bool take(Record& removed) {
    current().tag = -1;
    scratch_ = current();
    std::size_t index = 0;
    if (index_.usable()) {
      const Record* stored = index_.lookUp(current());
      if (stored == nullptr) return false;
      index = positionOf(stored);
      index_.removed(stored);
    } else if (!search(current(), index)) {
      return false;
    }
    removed = *entries_[index];
    spare_.push_back(entries_[index]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  }

  bool remove() {
    Record removed;
    return take(removed);
  }

  // The cursor.
  void first() {
    position_ = 0;
    endReached_ = false;
  }

  void next() {
    shift();
    ++position_;
    if (static_cast<std::size_t>(position_) == entries_.size()) {
      if (endReached_) endProgram(8);
      endReached_ = true;
    }
    scratch_ = storedAt(position_ - 1);
    lookAhead() = scratch_;
  }

  void shift() {
    const int formerPrevious = previous_;
    previous_ = current_;
    current_ = lookAhead_;
    lookAhead_ = formerPrevious;
  }

  bool atEnd() const { return position_ < 0 || static_cast<std::size_t>(position_) >= entries_.size(); }
  std::int32_t currentIndex() const { return position_ - 1; }
  void countRecords() { recordCount_ = static_cast<std::int32_t>(entries_.size()); }
  std::int32_t recordCount() const { return recordCount_; }

  void clear() {
    spare_.insert(spare_.end(), entries_.begin(), entries_.end());
    entries_.clear();
    index_.reset();
  }

  // Adds a copy of `scratch` at the end, without ordering.
  void append() {
    index_.drop();
    appendCopy(scratch_);
  }

  // Saved-table files: the records one after another in key order, each
  // exactly Record::fileSize bytes. No I/O failure is reported.
  void saveToFile(const std::string& path) {
    first();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::array<std::uint8_t, Record::fileSize> bytes{};
    while (!atEnd()) {
      scratch_ = *entries_[static_cast<std::size_t>(position_)];
      ++position_;
      current() = scratch_;
      RecordWriter writer(bytes.data());
      current().writeBytes(writer);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
    }
    std::fclose(f);
  }

  // Appends the records of a saved-table file at the end (no ordering, no
  // check for equal keys).
  void loadFromFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return;
    index_.drop();
    std::array<std::uint8_t, Record::fileSize> bytes{};
    while (std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size()) {
      RecordReader reader(bytes.data());
      current().readBytes(reader);
      scratch_ = current();
      appendCopy(scratch_);
    }
    std::fclose(f);
  }

  void dateToDayNumber(std::int16_t month, std::int16_t day, std::int16_t year, std::int32_t& dayNumber) const {
    calendar_.dateToDayNumber(month, day, year, dayNumber);
  }
  void dayNumberToDate(std::int32_t dayNumber, std::int16_t& month, std::int16_t& day, std::int16_t& year) const {
    calendar_.dayNumberToDate(dayNumber, month, day, year);
  }

  // Direct, read-only access in key order.
  std::size_t size() const { return entries_.size(); }
  const Record& at(std::size_t index) const { return *entries_[index]; }

 private:
  // Bisection: whether the key is stored, and the index where it is or
  // would be inserted.
  bool search(const Record& key, std::size_t& index) const {
    std::size_t low = 0;
    std::size_t high = entries_.size();
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      const int c = Record::compareKeys(*entries_[middle], key);
      if (c == 0) {
        index = middle;
        return true;
      }
      if (c < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    index = low;
    return false;
  }

  // The index of a stored record: records just added sit near the end,
  // so look there first.
  std::size_t positionOf(const Record* stored) const {
    const std::size_t nearEnd = std::min<std::size_t>(entries_.size(), 8);
    for (std::size_t i = entries_.size(); i > entries_.size() - nearEnd; --i) {
      if (entries_[i - 1] == stored) return i - 1;
    }
    std::size_t index = 0;
    search(*stored, index);
    return index;
  }

  bool insertOrReplace(const Record& record, Record* former) {
    std::size_t index = 0;
    if (index_.usable()) {
      if (Record* stored = index_.lookUp(record)) {
        if (former != nullptr) *former = *stored;
        *stored = record;
        return true;
      }
      // A new key: after the last one is the common case.
      if (entries_.empty() || Record::compareKeys(*entries_.back(), record) < 0) {
        index = entries_.size();
      } else {
        search(record, index);
      }
    } else if (search(record, index)) {
      if (former != nullptr) *former = *entries_[index];
      *entries_[index] = record;
      return true;
    }
    if (entries_.size() >= maxRecords) runtimeError(runtime_codes::collectionOverflow);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), newNode(record));
    index_.added(entries_[index]);
    return false;
  }

  void appendCopy(const Record& record) {
    if (entries_.size() >= maxRecords) runtimeError(runtime_codes::collectionOverflow);
    entries_.push_back(newNode(record));
  }

  // Records are stored in nodes of their own, which the index points at
  // and the table owns for as long as it lives; nodes of removed records
  // are kept for the next records added, so that a table whose records
  // come and go, like the variables of a routine called again and again,
  // allocates nothing once it is warm. The ordered list holds plain
  // pointers: a record put out of order moves them as one block of bytes.
  Record* newNode(const Record& record) {
    if (spare_.empty()) {
      nodes_.push_back(std::make_unique<Record>(record));
      return nodes_.back().get();
    }
    Record* node = spare_.back();
    spare_.pop_back();
    *node = record;
    return node;
  }

  Record& storedAt(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
      runtimeError(runtime_codes::collectionIndex);
    }
    return *entries_[static_cast<std::size_t>(index)];
  }

  std::string name_;
  std::vector<std::unique_ptr<Record>> nodes_;
  std::vector<Record*> entries_;  // in key order
  std::vector<Record*> spare_;
  RecordIndex<Record> index_;
  std::array<Record, 3> buffers_{};
  int current_ = 0;
  int previous_ = 1;
  int lookAhead_ = 2;
  Record scratch_{};
  std::int32_t position_ = 0;
  bool endReached_ = false;
  std::int32_t recordCount_ = 0;
  CalendarConverter calendar_;
};

}  // namespace kvn
