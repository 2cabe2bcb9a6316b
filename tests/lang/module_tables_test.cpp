// The tables of the shipped modules: every function names each of its
// parameters (the note of a mismatched declaration shows them), no name
// is registered twice within a module or is a module's name twice, and a
// declaration is written as a script writes it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lang/modules/module.h"

namespace kvn {
namespace {

TEST(ModuleTables, EveryParameterIsNamedAndEveryNameIsUnique) {
  std::set<std::string> modules;
  for (const Module* module : libraryModules()) {
    EXPECT_TRUE(modules.insert(std::string(module->name)).second) << module->name;
    std::set<std::string> names;
    for (const ModuleFunction& function : module->functions) {
      EXPECT_TRUE(names.insert(std::string(function.function.name)).second) << function.function.name;
      EXPECT_NE(function.function.callback, nullptr) << function.function.name;
      for (int i = 0; i < LibraryFunction::maxParameters; ++i) {
        const bool declared = function.function.parameters[i].type != ValueType::none;
        EXPECT_EQ(declared, !function.parameterNames[i].empty()) << function.function.name << " parameter " << i;
      }
    }
  }
}

TEST(ModuleTables, FindsModulesAndFunctionsWithoutRegardToCase) {
  const Module* lists = findModule(libraryModules(), "LiStS");
  ASSERT_NE(lists, nullptr);
  EXPECT_EQ(findModule(libraryModules(), "list"), nullptr);
  const ModuleFunction* get = findModuleFunction(*lists, "getNumber");
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(declarationOf(*get), "GETNUMBER(list : POINTER, i : LONGINT) : REAL");
  const ModuleFunction* size = findModuleFunction(*lists, "LISTSIZE");
  ASSERT_NE(size, nullptr);
  const FunctionParameter pointer[] = {{ValueType::pointer, false}};
  const FunctionParameter byReference[] = {{ValueType::pointer, true}};
  EXPECT_TRUE(signatureMatches(*size, pointer, ValueType::longint));
  EXPECT_FALSE(signatureMatches(*size, pointer, ValueType::integer));
  EXPECT_FALSE(signatureMatches(*size, byReference, ValueType::longint));
  EXPECT_FALSE(signatureMatches(*size, {}, ValueType::longint));
  EXPECT_EQ(declarationOf(*findModuleFunction(*findModule(libraryModules(), "system"), "SEEDFROMCLOCK")),
            "SEEDFROMCLOCK");
}

}  // namespace
}  // namespace kvn
