// EXTERNAL routines of the modules shipped with kavrin: binding one to its
// module function at its first call, and the load's warning about a
// MODULE that kavrin does not ship (its routines keep doing nothing).
#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "interp/interpreter.h"
#include "lang/modules/module.h"
#include "platform/console.h"

namespace kvn {
namespace {

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string functionNames(const Module& module) {
  std::string names;
  for (const ModuleFunction& function : module.functions) {
    if (!names.empty()) names += ", ";
    names += function.function.name;
  }
  return names;
}

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The text of the MODULE clause of the EXTERNAL declaration that begins
// at line `first` (1-based), read without the scanner so that the load
// reports nothing else: the first MODULE word outside remarks and string
// literals, followed by a string literal, on that line or the next few.
bool moduleClause(std::span<const std::string> lines, std::int32_t first, std::string& module) {
  constexpr std::int32_t kLinesSearched = 8;
  bool inRemark = false;
  for (std::int32_t n = first; n < first + kLinesSearched && n <= static_cast<std::int32_t>(lines.size()); ++n) {
    const std::string& line = lines[static_cast<std::size_t>(n - 1)];
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (inRemark) {
        inRemark = c != '}';
      } else if (c == '{') {
        inRemark = true;
      } else if (c == '"' || c == '\'') {
        const std::size_t end = line.find(c, i + 1);
        if (end == std::string::npos) return false;
        i = end;
      } else if ((i == 0 || !isWordCharacter(line[i - 1])) && line.size() - i >= 6 &&
                 lowerCase(std::string_view(line).substr(i, 6)) == "module" &&
                 (i + 6 == line.size() || !isWordCharacter(line[i + 6]))) {
        std::size_t j = i + 6;
        while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
        if (j == line.size() || (line[j] != '"' && line[j] != '\'')) return false;
        const std::size_t end = line.find(line[j], j + 1);
        if (end == std::string::npos) return false;
        module = line.substr(j + 1, std::min(end - j - 1, limits::nameLength));
        return true;
      }
    }
  }
  return false;
}

}  // namespace

const Module* Interpreter::shippedModule(std::string_view name) const { return findModule(libraryModules(), name); }

// An EXTERNAL routine of a shipped module takes the module function's
// callback, once its declaration is found to match; a routine of any
// other module keeps none and its calls do nothing.
// Binds the routine where binding it is certain to succeed (or there is
// nothing to bind); false, nothing done, where its first call is to
// report a declaration that does not match.
bool Interpreter::bindsWithoutError(PrcRecord& routine) {
  if (routine.callback != nullptr) return true;
  const Module* module = shippedModule(routine.module.view());
  if (module == nullptr) return true;
  const ModuleFunction* function = findModuleFunction(*module, routine.name.view());
  if (function == nullptr) return false;
  std::vector<FunctionParameter> declared;
  if (const auto list = parameterLists_.of(routine, *prmTable, routineGeneration_)) {
    for (const PrmRecord& parameter : *list) declared.push_back({parameter.valueType, parameter.byReference != 0});
  }
  if (!signatureMatches(*function, declared, routine.resultType)) return false;
  const PrcRecord kept = prcTable->current();
  bindExternal(routine);
  prcTable->current() = kept;
  return true;
}

void Interpreter::bindExternal(PrcRecord& routine) {
  const Module* module = shippedModule(routine.module.view());
  if (module == nullptr) return;
  const ModuleFunction* function = findModuleFunction(*module, routine.name.view());
  std::string note = "module \"" + std::string(module->name) + "\" ";
  if (function == nullptr) {
    note += "has no " + std::string(routine.name.view()) + "; it has " + functionNames(*module);
    raiseBindingError(routine, note);
  }
  std::vector<FunctionParameter> declared;
  if (const auto list = parameterLists_.of(routine, *prmTable, routineGeneration_)) {
    for (const PrmRecord& parameter : *list) declared.push_back({parameter.valueType, parameter.byReference != 0});
  }
  if (!signatureMatches(*function, declared, routine.resultType)) {
    raiseBindingError(routine, note + "has " + declarationOf(*function));
  }
  routine.callback = function->function.callback;
  prcTable->current() = routine;
  prcTable->put();
  routineTableChanged();
}

void Interpreter::raiseBindingError(const PrcRecord& routine, const std::string& note) {
  raise(ScriptError::dynamicFunctionNotFound, routine.name.view(), note);
}

void Interpreter::warnUnknownModules(std::span<const std::string> lines) {
  std::set<std::string> warned;
  for (std::size_t i = 0; i < pvtTable->size(); ++i) {
    if (!prcTable->findByName(pvtTable->at(i).name.view())) continue;
    const PrcRecord& routine = prcTable->current();
    std::string module;
    if (routine.kind != RoutineKind::external || !moduleClause(lines, routine.startLine, module)) continue;
    if (shippedModule(module) != nullptr || !warned.insert(lowerCase(module)).second) continue;
    diagnosticWriteLine(scriptName + ":" + std::to_string(routine.startLine) + ": warning: module \"" + module +
                        "\" is not shipped with kavrin: calls of its EXTERNAL routines do nothing");
    ++loadWarningCount;
  }
}

}  // namespace kvn
