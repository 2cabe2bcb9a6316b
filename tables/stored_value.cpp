/*
 * Creates and frees the storage behind a StoredValue. allocate() gets a zeroed object of the
 * matching C++ type from newStorage and marks the handle owned; freeStorage later deletes it
 * through the typed accessor for the same type. The two switches must stay paired, because a void
 * pointer carries no type and each delete has to name what was created.
 */
#include "tables/stored_value.h"

#include "platform/limits.h"

namespace kvn {
namespace {

void* newStorage(ValueType type, const std::shared_ptr<OpenTextFiles>& files) {
  switch (type) {
    case ValueType::pointer: return new std::uint32_t(0);
    case ValueType::string: return new std::uint8_t[limits::stringLength + 1]();
    case ValueType::pchar: return new PcharStorage();
    case ValueType::real: return new double(0.0);
    case ValueType::integer: return new std::int16_t(0);
    case ValueType::word: return new std::uint16_t(0);
    case ValueType::longint: return new std::int32_t(0);
    case ValueType::byte:
    case ValueType::character:
    case ValueType::boolean: return new std::uint8_t(0);
    case ValueType::text: return new TextFile(files);
    case ValueType::none: break;
  }
  return nullptr;
}

}  // namespace

StoredValue StoredValue::allocate(ValueType type, const std::shared_ptr<OpenTextFiles>& files) {
  StoredValue value(type, newStorage(type, files));
  // For `none`, newStorage gives null, so the handle stays unowned and release() has nothing to
  // free.
  value.owned_ = value.storage_ != nullptr;
  return value;
}

// Leaves storage_ pointing at freed memory; release() resets the handle right after this call.
void StoredValue::freeStorage() const {
  switch (type_) {
    case ValueType::pointer: delete &pointer(); break;
    case ValueType::string: delete[] stringBytes(); break;
    case ValueType::pchar: delete &pchar(); break;
    case ValueType::real: delete &real(); break;
    case ValueType::integer: delete &integer(); break;
    case ValueType::word: delete &word(); break;
    case ValueType::longint: delete &longint(); break;
    case ValueType::byte:
    case ValueType::character:
    case ValueType::boolean: delete &byte(); break;
    case ValueType::text: delete &textFile(); break;
    case ValueType::none: break;
  }
}

}  // namespace kvn
