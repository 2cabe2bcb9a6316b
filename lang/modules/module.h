// A module shipped with kavrin: a named table of library functions that a
// script reaches only through its EXTERNAL declarations
// (`EXTERNAL FUNCTION UPPERCASE(s : STRING) : STRING MODULE "text"`).
// The first call of such a routine binds it to the module's function of
// the same name when the declared parameters and result match; the
// functions are LibraryFunctions like the built-ins, so they see only the
// call area and the library state.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "lang/library_function.h"

namespace kvn {

struct ModuleFunction {
  LibraryFunction function;
  // The parameters' names as the declaration to copy shows them.
  std::string_view parameterNames[LibraryFunction::maxParameters] = {};
};

struct Module {
  std::string_view name;  // lower case, as the docs write it
  std::span<const ModuleFunction> functions;
};

// The function of the module named `upperName` (compared without regard
// to case), or null.
const ModuleFunction* findModuleFunction(const Module& module, std::string_view upperName);

// The function's declaration as a script writes it, without EXTERNAL and
// MODULE: "GETNUMBER(h : POINTER, i : LONGINT) : REAL".
std::string declarationOf(const ModuleFunction& function);

// Whether a parsed EXTERNAL routine with these parameters and result is
// the module function's signature (types and VAR marks alike).
bool signatureMatches(const ModuleFunction& function, std::span<const FunctionParameter> parameters,
                      ValueType result);

// The modules of the function library (text, lists, files, system).
std::span<const Module* const> libraryModules();

// The module of `modules` named `name`, compared without regard to case,
// or null.
const Module* findModule(std::span<const Module* const> modules, std::string_view name);

}  // namespace kvn
