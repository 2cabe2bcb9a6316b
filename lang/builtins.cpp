#include "lang/builtins.h"

#include <string_view>

#include "interp/interpreter.h"
#include "lang/builtins_callbacks.h"

namespace kvn {
namespace {

struct Parameter {
  ValueType type;
  bool byReference;
};

struct Builtin {
  std::string_view name;
  ValueType result;
  SystemCallback callback;
  Parameter parameters[3];
  int parameterCount;
};

constexpr Parameter kReal{ValueType::real, false};
constexpr Parameter kLong{ValueType::longint, false};
constexpr Parameter kString{ValueType::string, false};
constexpr Parameter kVarString{ValueType::string, true};
constexpr Parameter kByte{ValueType::byte, false};
constexpr Parameter kInteger{ValueType::integer, false};
constexpr Parameter kChar{ValueType::character, false};
constexpr Parameter kVarReal{ValueType::real, true};
constexpr Parameter kPointer{ValueType::pointer, false};
constexpr Parameter kNone{ValueType::none, false};

constexpr ValueType kRealResult = ValueType::real;

const Builtin kBuiltins[] = {
    {"PI", kRealResult, builtin::pi, {kNone, kNone, kNone}, 0},
    {"EXP", kRealResult, builtin::exp, {kReal, kNone, kNone}, 1},
    {"SIN", kRealResult, builtin::sin, {kReal, kNone, kNone}, 1},
    {"random", ValueType::longint, builtin::random, {kLong, kNone, kNone}, 1},
    {"cos", kRealResult, builtin::cos, {kReal, kNone, kNone}, 1},
    {"ln", kRealResult, builtin::ln, {kReal, kNone, kNone}, 1},
    {"log10", kRealResult, builtin::log10, {kReal, kNone, kNone}, 1},
    {"log2", kRealResult, builtin::log2, {kReal, kNone, kNone}, 1},
    {"abs", kRealResult, builtin::abs, {kReal, kNone, kNone}, 1},
    {"arctan", kRealResult, builtin::arctan, {kReal, kNone, kNone}, 1},
    {"sqr", kRealResult, builtin::sqr, {kReal, kNone, kNone}, 1},
    {"sqrt", kRealResult, builtin::sqrt, {kReal, kNone, kNone}, 1},
    {"tan", kRealResult, builtin::tan, {kReal, kNone, kNone}, 1},
    {"cotan", kRealResult, builtin::cotan, {kReal, kNone, kNone}, 1},
    {"arcsin", kRealResult, builtin::arcsin, {kReal, kNone, kNone}, 1},
    {"arccos", kRealResult, builtin::arccos, {kReal, kNone, kNone}, 1},
    {"chr", ValueType::character, builtin::chr, {kByte, kNone, kNone}, 1},
    {"ord", ValueType::byte, builtin::ord, {kChar, kNone, kNone}, 1},
    {"trunc", ValueType::longint, builtin::trunc, {kReal, kNone, kNone}, 1},
    {"round", ValueType::longint, builtin::round, {kReal, kNone, kNone}, 1},
    {"copy", ValueType::string, builtin::copy, {kString, kByte, kByte}, 3},
    {"length", ValueType::byte, builtin::length, {kString, kNone, kNone}, 1},
    {"insert", ValueType::none, builtin::insert, {kString, kVarString, kInteger}, 3},
    {"delete", ValueType::none, builtin::remove, {kVarString, kInteger, kInteger}, 3},
    {"pos", ValueType::byte, builtin::pos, {kString, kString, kNone}, 2},
    {"val", ValueType::integer, builtin::val, {kString, kVarReal, kNone}, 2},
    {"str", ValueType::none, builtin::str, {kReal, kVarString, kNone}, 2},
    {"getmem", ValueType::pointer, builtin::getmem, {kLong, kNone, kNone}, 1},
    {"freemem", ValueType::none, builtin::freemem, {kPointer, kLong, kNone}, 2},
};

}  // namespace

void registerBuiltinFunctions(Interpreter& interp) {
  for (const Builtin& b : kBuiltins) {
    interp.registerFunction(b.name, b.result, b.callback);
    for (int i = 0; i < b.parameterCount; ++i) {
      interp.addParameter(b.name, b.parameters[i].type, b.parameters[i].byReference);
    }
  }
}

}  // namespace kvn
