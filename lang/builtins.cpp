/*
 * Ties the script name of each built-in function to its result type, its parameter types and the
 * callback that does the work. The rows are constant data, and builtinFunctions hands out a view
 * of them that stays valid for the whole run. Nothing is computed here; the callbacks read and
 * write the call area.
 */
#include "lang/builtins.h"

#include "lang/builtins_callbacks.h"

namespace kvn {
namespace {

using namespace parameter;

// Each row must agree with its callback, which reads its slots without checking their types: copy
// takes slot 0 as string bytes and slots 1 and 2 as bytes, then fills stringResult. A by-reference
// type such as varString lets insert change its target in place.
constexpr LibraryFunction kBuiltins[] = {
    {"PI", ValueType::real, {}, builtin::pi},
    {"EXP", ValueType::real, {real}, builtin::exp},
    {"SIN", ValueType::real, {real}, builtin::sin},
    {"random", ValueType::longint, {longint}, builtin::random},
    {"cos", ValueType::real, {real}, builtin::cos},
    {"ln", ValueType::real, {real}, builtin::ln},
    {"log10", ValueType::real, {real}, builtin::log10},
    {"log2", ValueType::real, {real}, builtin::log2},
    {"abs", ValueType::real, {real}, builtin::abs},
    {"arctan", ValueType::real, {real}, builtin::arctan},
    {"sqr", ValueType::real, {real}, builtin::sqr},
    {"sqrt", ValueType::real, {real}, builtin::sqrt},
    {"tan", ValueType::real, {real}, builtin::tan},
    {"cotan", ValueType::real, {real}, builtin::cotan},
    {"arcsin", ValueType::real, {real}, builtin::arcsin},
    {"arccos", ValueType::real, {real}, builtin::arccos},
    {"chr", ValueType::character, {byte}, builtin::chr},
    {"ord", ValueType::byte, {character}, builtin::ord},
    {"trunc", ValueType::longint, {real}, builtin::trunc},
    {"round", ValueType::longint, {real}, builtin::round},
    {"copy", ValueType::string, {string, byte, byte}, builtin::copy},
    {"length", ValueType::byte, {string}, builtin::length},
    {"insert", ValueType::none, {string, varString, integer}, builtin::insert},
    {"delete", ValueType::none, {varString, integer, integer}, builtin::remove},
    {"pos", ValueType::byte, {string, string}, builtin::pos},
    {"val", ValueType::integer, {string, varReal}, builtin::val},
    {"str", ValueType::none, {real, varString}, builtin::str},
    {"getmem", ValueType::pointer, {longint}, builtin::getmem},
    {"freemem", ValueType::none, {pointer, longint}, builtin::freemem},
};

}  // namespace

std::span<const LibraryFunction> builtinFunctions() { return kBuiltins; }

}  // namespace kvn
