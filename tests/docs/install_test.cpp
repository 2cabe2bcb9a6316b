// Installing puts working programs, the manual pages, the references and
// the examples under the chosen prefix.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace kvn::docs {

using namespace test_support;
namespace {

TEST(Install, PutsWorkingProgramsAndDocumentationUnderThePrefix) {
  char tmpl[] = "/tmp/kvn-install-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path scratch = tmpl;
  const fs::path prefix = scratch / "prefix";
  const fs::path build = fs::path(KAVRIN_BIN).parent_path();

  // Installing the one component by name writes its own manifest, so the
  // manifest of a real `make install` (which `make uninstall` reads) is
  // left alone.
  ProgramRun install;
  install.binary = "/bin/sh";
  install.args = {"-c", "cmake --install '" + build.string() + "' --prefix '" + prefix.string() +
                            "' --component Unspecified"};
  const ProgramResult installed = runProgram(install, scratch, scratch);
  ASSERT_EQ(installed.exitCode, 0) << installed.output << installed.errors;

  for (const char* file : {"bin/kavrin", "bin/qel", "share/man/man1/kavrin.1", "share/man/man1/qel.1",
                           "share/doc/kavrin/script-language.md", "share/doc/kavrin/object-language.md"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  EXPECT_TRUE(fs::is_directory(prefix / "share/kavrin/examples"));

  // The installed programs compile an object and run a script that draws it.
  const fs::path work = scratch / "work";
  writeFile(work / "tick.3dd", "SIMPLEOBJECT tick POINT 1 100 0 0 POINT 2 0 100 0 LINE 1 2\n");
  writeFile(work / "show.kvn",
            "PROCEDURE MAIN\n"
            "  IF load3dObject(\"t\", \"TICK.3d2\", 14) THEN paint3dObject(\"t\") ENDIF\n"
            "ENDPROC\n");
  ProgramRun qel;
  qel.binary = (prefix / "bin/qel").string();
  qel.args = {"tick", "/OC+"};
  EXPECT_EQ(runProgram(qel, work, scratch).exitCode, 0);
  ProgramRun kavrin;
  kavrin.binary = (prefix / "bin/kavrin").string();
  kavrin.args = {"show"};
  kavrin.env = {"KAVRIN_GRAPHICS=trace:trace.txt"};
  const ProgramResult shown = runProgram(kavrin, work, scratch);
  EXPECT_EQ(shown.exitCode, 0) << shown.output;
  EXPECT_EQ(readFile(work / "trace.txt"), "init 639 479\nline 365 273 274 273\nclose\n");
  if (!HasFailure()) fs::remove_all(scratch);
}

}  // namespace
}  // namespace kvn::docs
