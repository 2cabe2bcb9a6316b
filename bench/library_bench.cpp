// The function library: a script that calls built-in functions in a loop
// (the whole interpreter path: scan, bind the arguments, run the callback,
// read the result), and the number texts on their own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "lang/number_text.h"
#include "platform/real6.h"

namespace {

constexpr int kIterations = 20000;

std::string writeBuiltinScript() {
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char folder[] = "/tmp/kavrin-library-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string path = std::string(folder) + "/builtins.kvn";
  // Closed by its destructor when the function returns, so the text is on disk before the caller
  // runs the script.
  std::ofstream out(path);
  out << "PROCEDURE MAIN\n"
         "VAR i : LONGINT; x : REAL; s : STRING; r : INTEGER; n : LONGINT; ENDVAR\n"
         "FOR i := 1 TO " << kIterations << "\n"
         "  x := sqrt(i) + SIN(x) + round(x * 2.5) + arccos(0.5)\n"
         "  str(x, s)\n"
         "  r := val(copy(s, 2, 12), x)\n"
         "  n := pos(\"E\", s) + random(1000) + length(s)\n"
         "ENDFOR\n"
         "ENDPROC\n";
  return path;
}

void BM_ScriptCallingBuiltins(benchmark::State& state) {
  const std::string script = writeBuiltinScript();
  if (script.empty()) {
    state.SkipWithError("cannot create the script folder");
    return;
  }
  const std::string command =
      "KAVRIN_GRAPHICS=none '" KAVRIN_BIN "' '" + script + "' < /dev/null > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the script did not run to its end");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kIterations);  // loop passes, 8 calls each
  std::remove(script.c_str());
  // std::remove deletes a directory only when it is empty, so the script has to go first.
  std::remove(script.substr(0, script.rfind('/')).c_str());
}
// Wall-clock time is used because the work is done in a child process, whose CPU time is not
// counted here.
BENCHMARK(BM_ScriptCallingBuiltins)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FormatReal(benchmark::State& state) {
  double values[64];
  // The factor (i + 1) / (i + 3) grows from 1/3 to 64/66, giving 64 different values from about
  // 411.5 to 1197.2.
  for (int i = 0; i < 64; ++i) kvn::roundToReal6((i + 1) * 1234.5678 / (i + 3), values[i]);
  int i = 0;
  // The mask wraps the index because the table has 64 entries, a power of two; change both
  // together.
  for (auto _ : state) benchmark::DoNotOptimize(kvn::formatReal(values[i++ & 63]));
}
BENCHMARK(BM_FormatReal);

void BM_ParseNumberText(benchmark::State& state) {
  const char* texts[] = {"12", "3.14159", "2E+5", "0.001", "-12.5e-3", "123456789012345678"};
  double value = 0;
  std::size_t bad = 0;
  int i = 0;
  for (auto _ : state) {
    // The 6 must match the number of texts above.
    benchmark::DoNotOptimize(kvn::parseNumberText(texts[i++ % 6], true, value, bad));
  }
}
BENCHMARK(BM_ParseNumberText);

}  // namespace
