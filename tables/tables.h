// The ten record tables of the interpreter, each a RecordTable of its
// record type with its by-key wrappers. A wrapper stores its arguments in
// the key fields of `current` (strings cut to the field's capacity), then
// calls the keyed operation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/record_table.h"
#include "tables/records.h"

namespace kvn {

class CodeTable : public RecordTable<CodeRecord> {
 public:
  using RecordTable::RecordTable;
  // Overwrites lineKey in the shared current record, even when no line has that number.
  bool findByNumber(std::int32_t number) {
    current().lineKey = number;
    return find();
  }
  // Sets lineKey alone, so the caller fills in `text` in current() first.
  void putByNumber(std::int32_t number) {
    current().lineKey = number;
    put();
  }
  // The table owns the texts its records refer to.
  const std::string* storeText(std::string_view text) {
    texts_.push_back(std::make_unique<std::string>(text));
    return texts_.back().get();
  }

 private:
  // Each string has its own allocation, so when the vector grows only the unique_ptrs move and the
  // addresses kept in CodeRecord::text stay valid. No text is dropped before the table itself
  // goes.
  std::vector<std::unique_ptr<std::string>> texts_;
};

class LblTable : public RecordTable<LookRecord> {
 public:
  using RecordTable::RecordTable;
  // Both names form the key, and they order as text: "10" comes before "9", since '1' is the
  // smaller byte. The `line` field must be set beforehand.
  void putByKey(std::string_view lineName, std::string_view owner) {
    current().lineName.assign(lineName);
    current().owner.assign(owner);
    put();
  }
};

class PrcTable : public RecordTable<PrcRecord> {
 public:
  using RecordTable::RecordTable;
  // Names compare byte by byte after the cut, so case matters, and two names that differ only
  // beyond the capacity are the same key.
  bool findByName(std::string_view name) {
    current().name.assign(name);
    return find();
  }
  void removeByName(std::string_view name) {
    current().name.assign(name);
    remove();
  }
};

class PvtTable : public RecordTable<PvtRecord> {
 public:
  using RecordTable::RecordTable;
  void putByName(std::string_view name) {
    current().name.assign(name);
    put();
  }
};

class VarTable : public RecordTable<VarRecord> {
 public:
  using RecordTable::RecordTable;
  // Looks at the given level only: x at level 1 is a different key from x at level 2, so trying an
  // outer scope takes another call.
  bool findByKey(std::int16_t level, std::string_view name) {
    current().level = level;
    current().name.assign(name);
    return find();
  }
  // The removed record is not handed back, so a caller that has to release its value uses
  // takeByKey instead.
  void removeByKey(std::int16_t level, std::string_view name) {
    current().level = level;
    current().name.assign(name);
    remove();
  }
  // On success the caller holds the record and must call release() on its value, which frees owned
  // storage and merely forgets a by-reference one.
  bool takeByKey(std::int16_t level, std::string_view name, VarRecord& removed) {
    current().level = level;
    current().name.assign(name);
    return take(removed);
  }
};

class LclTable : public RecordTable<LclRecord> {
 public:
  using RecordTable::RecordTable;
  // The key has no level, so whoever removes the variables must supply it.
  void putByName(std::string_view name) {
    current().name.assign(name);
    put();
  }
};

class CmdTable : public RecordTable<CmdRecord> {
 public:
  using RecordTable::RecordTable;
  bool findByName(std::string_view name) {
    current().name.assign(name);
    return find();
  }
  void putByName(std::string_view name) {
    current().name.assign(name);
    put();
  }
};

class PrmTable : public RecordTable<PrmRecord> {
 public:
  using RecordTable::RecordTable;
  // Ordering by routine, then index, keeps the parameters of one routine together in position
  // order.
  bool findByKey(std::string_view routine, std::uint8_t index) {
    current().routine.assign(routine);
    current().index = index;
    return find();
  }
};

class LoopTable : public RecordTable<LoopRecord> {
 public:
  using RecordTable::RecordTable;
  bool findByNumber(std::int16_t level) {
    current().level = level;
    return find();
  }
  void removeByNumber(std::int16_t level) {
    current().level = level;
    remove();
  }
};

class ObjTable : public RecordTable<ObjRecord> {
 public:
  using RecordTable::RecordTable;
  // A record read from a file has a null objectRef, so finding the name does not promise an
  // object.
  bool findByName(std::string_view name) {
    current().objectName.assign(name);
    return find();
  }
};

}  // namespace kvn
