// The record types of the interpreter's tables. Each begins with `tag`
// (the first key part, -1 in every stored record), names its key parts in
// `compareKeys`, and has the fixed byte layout of saved-table files
// (`fileSize`, `writeBytes`, `readBytes`). References are written as 0 and
// read back as null: a record loaded from a file refers to nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/limits.h"
#include "tables/call_area.h"
#include "tables/record_bytes.h"
#include "tables/record_index.h"
#include "tables/short_string.h"
#include "tables/stored_value.h"
#include "tables/value_type.h"

namespace kvn {

class wireObject3d;

using Name30 = ShortString<limits::nameLength>;
using Name20 = ShortString<20>;

namespace keys {
template <class T>
int compareNumbers(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace keys

// A line of the script; the code table owns the line texts.
struct CodeRecord {
  std::int16_t tag = 0;
  std::int32_t lineKey = 0;
  const std::string* text = nullptr;

  static constexpr std::size_t fileSize = 10;
  static int compareKeys(const CodeRecord& a, const CodeRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    return keys::compareNumbers(a.lineKey, b.lineKey);
  }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.integer(lineKey, 4);
    w.reference();
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    lineKey = r.integer<std::int32_t>(4);
    r.reference();
    text = nullptr;
  }
};

// A line that declares global variables, keyed by its number as text.
struct LookRecord {
  std::int16_t tag = 0;
  Name30 lineName;
  Name30 owner;
  std::uint16_t line = 0;

  static constexpr std::size_t fileSize = 66;
  static int compareKeys(const LookRecord& a, const LookRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    if (int c = a.lineName.compare(b.lineName)) return c;
    return a.owner.compare(b.owner);
  }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.text(lineName);
    w.text(owner);
    w.integer(line, 2);
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    r.text(lineName);
    r.text(owner);
    line = r.integer<std::uint16_t>(2);
  }
};

enum class RoutineKind : std::uint8_t { script = 0, system = 1, external = 2, fileProcedure = 3 };

// A routine: a script routine, a registered function, an EXTERNAL routine
// or a file procedure.
struct PrcRecord {
  std::int16_t tag = 0;
  Name30 name;
  std::int16_t paramCount = 0;
  std::uint16_t startLine = 0;
  std::int16_t startPosition = 0;
  ValueType resultType = ValueType::none;
  RoutineKind kind = RoutineKind::script;
  Name30 module;
  SystemCallback callback = nullptr;
  std::int16_t procCode = 0;
  std::uint8_t callConvention = 0;
  // A script routine's number among the routines of its load, which the
  // interpreter's compiled routines are kept by (-1 for every other
  // routine); not part of the saved layout.
  std::int32_t routineIndex = -1;

  static constexpr std::size_t fileSize = 79;
  static int compareKeys(const PrcRecord& a, const PrcRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    return a.name.compare(b.name);
  }
  std::size_t hashKey() const { return hashKeyText(name.view()); }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.text(name);
    w.integer(paramCount, 2);
    w.integer(startLine, 2);
    w.integer(startPosition, 1);
    w.integer(static_cast<std::int16_t>(resultType), 2);
    w.integer(static_cast<std::uint8_t>(kind), 1);
    w.text(module);
    w.reference();
    w.integer(procCode, 2);
    w.integer(callConvention, 1);
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    r.text(name);
    paramCount = r.integer<std::int16_t>(2);
    startLine = r.integer<std::uint16_t>(2);
    startPosition = r.integer<std::uint8_t>(1);
    resultType = static_cast<ValueType>(r.integer<std::int16_t>(2));
    kind = static_cast<RoutineKind>(r.integer<std::uint8_t>(1));
    r.text(module);
    r.reference();
    callback = nullptr;
    procCode = r.integer<std::int16_t>(2);
    callConvention = r.integer<std::uint8_t>(1);
  }
};

// The name of a routine the loaded script defines.
struct PvtRecord {
  std::int16_t tag = 0;
  Name30 name;
  std::int16_t spare = 0;

  static constexpr std::size_t fileSize = 35;
  static int compareKeys(const PvtRecord& a, const PvtRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    return a.name.compare(b.name);
  }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.text(name);
    w.integer(spare, 2);
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    r.text(name);
    spare = r.integer<std::int16_t>(2);
  }
};

// A variable, keyed by scope level and name; `value` is its type and
// storage, owned unless the variable is a by-reference parameter (see
// tables/stored_value.h for who releases it).
struct VarRecord {
  std::int16_t tag = 0;
  std::int16_t level = 0;
  Name30 name;
  std::uint8_t isArray = 0;
  std::int32_t reserved1 = 0;
  std::int32_t reserved2 = 0;
  std::uint8_t isConstant = 0;
  StoredValue value;  // last, where it fills no padding: the record stays 64 bytes

  static constexpr std::size_t fileSize = 51;
  static int compareKeys(const VarRecord& a, const VarRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    if (int c = keys::compareNumbers(a.level, b.level)) return c;
    return a.name.compare(b.name);
  }
  std::size_t hashKey() const { return combineKeyHash(hashKeyText(name.view()), static_cast<std::size_t>(level)); }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.integer(level, 2);
    w.text(name);
    w.integer(static_cast<std::int16_t>(value.type()), 2);
    w.reference();
    w.integer(isArray, 1);
    w.integer(reserved1, 4);
    w.integer(reserved2, 4);
    w.integer(isConstant, 1);
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    level = r.integer<std::int16_t>(2);
    r.text(name);
    const auto type = static_cast<ValueType>(r.integer<std::int16_t>(2));
    r.reference();
    value = StoredValue(type, nullptr);
    isArray = r.integer<std::uint8_t>(1);
    reserved1 = r.integer<std::int32_t>(4);
    reserved2 = r.integer<std::int32_t>(4);
    isConstant = r.integer<std::uint8_t>(1);
  }
};

// A name in a call frame's list of variables to remove at its end.
struct LclRecord {
  std::int16_t tag = 0;
  Name30 name;

  static constexpr std::size_t fileSize = 33;
  static int compareKeys(const LclRecord& a, const LclRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    return a.name.compare(b.name);
  }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.text(name);
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    r.text(name);
  }
};

// A keyword and its token code.
struct CmdRecord {
  std::int16_t tag = 0;
  Name20 name;
  std::int16_t code = 0;

  static constexpr std::size_t fileSize = 25;
  static int compareKeys(const CmdRecord& a, const CmdRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    return a.name.compare(b.name);
  }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.text(name);
    w.integer(code, 2);
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    r.text(name);
    code = r.integer<std::int16_t>(2);
  }
};

// A parameter of a routine, keyed by routine name and position.
struct PrmRecord {
  std::int16_t tag = 0;
  Name30 routine;
  std::uint8_t index = 0;
  Name30 name;
  ValueType valueType = ValueType::none;
  std::uint8_t byReference = 0;

  static constexpr std::size_t fileSize = 68;
  static int compareKeys(const PrmRecord& a, const PrmRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    if (int c = a.routine.compare(b.routine)) return c;
    return keys::compareNumbers(a.index, b.index);
  }
  std::size_t hashKey() const { return combineKeyHash(hashKeyText(routine.view()), index); }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.text(routine);
    w.integer(index, 1);
    w.text(name);
    w.integer(static_cast<std::int16_t>(valueType), 2);
    w.integer(byReference, 1);
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    r.text(routine);
    index = r.integer<std::uint8_t>(1);
    r.text(name);
    valueType = static_cast<ValueType>(r.integer<std::int16_t>(2));
    byReference = r.integer<std::uint8_t>(1);
  }
};

// An open loop, keyed by its nesting level.
struct LoopRecord {
  std::int16_t tag = 0;
  std::int16_t level = 0;
  std::int16_t kind = 0;
  std::uint16_t startLine = 0;
  std::int16_t startPosition = 0;
  std::uint16_t endLine = 0;
  std::int16_t endPosition = 0;
  double limit = 0.0;
  double step = 0.0;
  Name30 varName;
  std::int16_t varLevel = 0;

  static constexpr std::size_t fileSize = 57;
  static int compareKeys(const LoopRecord& a, const LoopRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    return keys::compareNumbers(a.level, b.level);
  }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.integer(level, 2);
    w.integer(kind, 2);
    w.integer(startLine, 2);
    w.integer(startPosition, 1);
    w.integer(endLine, 2);
    w.integer(endPosition, 1);
    w.real(limit);
    w.real(step);
    w.text(varName);
    w.integer(varLevel, 2);
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    level = r.integer<std::int16_t>(2);
    kind = r.integer<std::int16_t>(2);
    startLine = r.integer<std::uint16_t>(2);
    startPosition = r.integer<std::uint8_t>(1);
    endLine = r.integer<std::uint16_t>(2);
    endPosition = r.integer<std::uint8_t>(1);
    limit = r.real();
    step = r.real();
    r.text(varName);
    varLevel = r.integer<std::int16_t>(2);
  }
};

// A loaded 3D object by name; the object table owns the objects.
struct ObjRecord {
  std::int16_t tag = 0;
  Name30 objectName;
  wireObject3d* objectRef = nullptr;

  static constexpr std::size_t fileSize = 37;
  static int compareKeys(const ObjRecord& a, const ObjRecord& b) {
    if (int c = keys::compareNumbers(a.tag, b.tag)) return c;
    return a.objectName.compare(b.objectName);
  }
  void writeBytes(RecordWriter& w) const {
    w.integer(tag, 2);
    w.text(objectName);
    w.reference();
  }
  void readBytes(RecordReader& r) {
    tag = r.integer<std::int16_t>(2);
    r.text(objectName);
    r.reference();
    objectRef = nullptr;
  }
};

}  // namespace kvn
