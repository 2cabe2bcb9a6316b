// StoredValue: the storage of one value (a variable, a parameter bound to
// its argument, an argument slot) together with its type, and typed access
// to it. The layouts are those of tables/call_area.h; a TEXT value is a
// TextFile.
//
// Why the handle is a plain, copyable reference and not an owner: variable
// records are copied by value into and out of the record tables (current(),
// put(), takeByKey(), putReplacing()), so a handle that freed its storage in
// a destructor would free it once per copy. Instead the handle carries an
// `owned` mark: storage made by `allocate` is marked owned, a reference to
// storage that lives elsewhere (a by-reference parameter's variable, an
// argument temporary) is not, and `release()` is the one place owned storage
// is freed. Whoever takes a record out of a table for good calls release()
// on it; OwnedValue keeps new storage safe until a record holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/text_file.h"
#include "tables/pchar_storage.h"
#include "tables/value_storage.h"
#include "tables/value_type.h"

namespace kvn {

class StoredValue {
 public:
  StoredValue() = default;
  // A reference to storage of the type that lives elsewhere.
  StoredValue(ValueType type, void* storage) : storage_(storage), type_(type) {}

  // New, cleared storage of the type, owned by the handle (a TEXT file
  // object is closed and unnamed).
  static StoredValue allocate(ValueType type, const std::shared_ptr<OpenTextFiles>& files);
  // Frees the storage if the handle owns it and leaves the handle empty; a
  // reference is only forgotten.
  void release() {
    if (owned_) freeStorage();
    *this = StoredValue{};
  }

  ValueType type() const { return type_; }
  bool owned() const { return owned_; }
  // The address of the storage, for the compiled routines, which read a
  // variable directly.
  void* address() const { return storage_; }
  // The same storage, not owned: what a by-reference argument binds.
  StoredValue reference() const { return {type_, storage_}; }

  // Typed access by layout. INTEGER and WORD share their 16 bits (a
  // by-reference parameter of one may stand for a variable of the other);
  // BYTE, CHAR and BOOLEAN are one byte.
  double& real() const { return *static_cast<double*>(storage_); }
  std::int16_t& integer() const { return *static_cast<std::int16_t*>(storage_); }
  std::uint16_t& word() const { return *static_cast<std::uint16_t*>(storage_); }
  std::int32_t& longint() const { return *static_cast<std::int32_t*>(storage_); }
  std::uint8_t& byte() const { return *static_cast<std::uint8_t*>(storage_); }
  std::uint32_t& pointer() const { return *static_cast<std::uint32_t*>(storage_); }
  // STRING: the length byte, then up to 255 characters.
  std::uint8_t* stringBytes() const { return static_cast<std::uint8_t*>(storage_); }
  std::string_view stringText() const { return stringBytesView(stringBytes()); }
  PcharStorage& pchar() const { return *static_cast<PcharStorage*>(storage_); }
  TextFile& textFile() const { return *static_cast<TextFile*>(storage_); }

  // A numeric value as a real, and a real stored by the rules of the type
  // (tables/value_storage.h).
  double number() const { return readNumber(type_, storage_); }
  void storeNumber(double value) const { kvn::storeNumber(type_, storage_, value); }

 private:
  void freeStorage() const;

  void* storage_ = nullptr;
  ValueType type_ = ValueType::none;
  bool owned_ = false;
};

// New storage on its way into a variable record: released at the end of
// its scope unless handed over first (when the record has been stored).
class OwnedValue {
 public:
  explicit OwnedValue(StoredValue value) : value_(value) {}
  ~OwnedValue() { value_.release(); }
  OwnedValue(const OwnedValue&) = delete;
  OwnedValue& operator=(const OwnedValue&) = delete;

  const StoredValue& get() const { return value_; }
  // The handle, now the record's to release; this guard holds nothing.
  StoredValue handOver() {
    const StoredValue value = value_;
    value_ = StoredValue{};
    return value;
  }

 private:
  StoredValue value_;
};

}  // namespace kvn
