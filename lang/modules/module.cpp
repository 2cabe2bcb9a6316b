// Finding a module and its functions, comparing a declaration with a
// function's signature and writing the declaration a script copies.
#include "lang/modules/module.h"

#include <algorithm>
#include <cctype>

#include "lang/modules/module_tables.h"

namespace kvn {
namespace {

// Sizes are compared first because std::equal reads as many characters of b as a has. The casts
// keep characters above 127 from reaching toupper as negative values, which it does not allow.
bool sameWithoutCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string_view typeWord(ValueType type) {
  switch (type) {
    case ValueType::pointer: return "POINTER";
    case ValueType::string: return "STRING";
    case ValueType::pchar: return "PCHAR";
    case ValueType::real: return "REAL";
    case ValueType::integer: return "INTEGER";
    case ValueType::word: return "WORD";
    case ValueType::byte: return "BYTE";
    case ValueType::longint: return "LONGINT";
    case ValueType::character: return "CHAR";
    case ValueType::boolean: return "BOOLEAN";
    default: return "?";
  }
}

// The bound is tested before the type, since a function with all 4 parameters has no closing entry
// of type none.
int parameterCount(const LibraryFunction& function) {
  int count = 0;
  while (count < LibraryFunction::maxParameters && function.parameters[count].type != ValueType::none) ++count;
  return count;
}

}  // namespace

const ModuleFunction* findModuleFunction(const Module& module, std::string_view upperName) {
  for (const ModuleFunction& function : module.functions) {
    // Either case of the name matches. The pointer leads into the module's own table and lives as
    // long as that does.
    if (sameWithoutCase(function.function.name, upperName)) return &function;
  }
  return nullptr;
}

// Empty parts are left out: a function without parameters gets no parentheses, as in "NUMBERLIST :
// POINTER", and one without a result ends after them, as in "SETNUMBER(list : POINTER, i :
// LONGINT, x : REAL)".
std::string declarationOf(const ModuleFunction& function) {
  std::string text(function.function.name);
  const int count = parameterCount(function.function);
  if (count > 0) {
    text += '(';
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ", ";
      if (function.function.parameters[i].byReference) text += "VAR ";
      text += function.parameterNames[i];
      text += " : ";
      text += typeWord(function.function.parameters[i].type);
    }
    text += ')';
  }
  if (function.function.result != ValueType::none) {
    text += " : ";
    text += typeWord(function.function.result);
  }
  return text;
}

bool signatureMatches(const ModuleFunction& function, std::span<const FunctionParameter> parameters,
                      ValueType result) {
  const LibraryFunction& f = function.function;
  // Equal counts also keep the loop below within the fixed parameter array, however many
  // parameters the script declared.
  if (f.result != result || static_cast<std::size_t>(parameterCount(f)) != parameters.size()) return false;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // No conversion is considered: INTEGER declared where the function takes LONGINT is a
    // mismatch. Parameter names play no part.
    if (f.parameters[i].type != parameters[i].type || f.parameters[i].byReference != parameters[i].byReference) {
      return false;
    }
  }
  return true;
}

std::span<const Module* const> libraryModules() {
  // Static, because the returned span refers to this array after the call ends.
  static const Module* const modules[] = {&textModule(), &listsModule(), &filesModule(), &systemModule()};
  return modules;
}

const Module* findModule(std::span<const Module* const> modules, std::string_view name) {
  for (const Module* module : modules) {
    // The first match wins. The pointers in the span must not be null.
    if (sameWithoutCase(module->name, name)) return module;
  }
  return nullptr;
}

}  // namespace kvn
