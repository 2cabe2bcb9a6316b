// Interpreter benchmarks: kavrin runs whole scripts, re-reading their text
// token by token as it executes them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Writes the script into a folder of its own and returns its path.
std::string writeScript(const std::string& name, const std::string& text) {
  // The process id in the folder name keeps two benchmark runs at the same time from overwriting
  // each other's scripts.
  const fs::path folder = fs::temp_directory_path() / ("kavrin_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path path = folder / (name + ".kvn");
  // The unnamed stream dies at the end of this statement, which flushes and closes the file before
  // kavrin is started on it.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// One iteration times a whole process: shell, interpreter start-up, script load and run. Writing
// the script happens before the loop and is not timed.
void runScript(benchmark::State& state, const std::string& name, const std::string& text) {
  const std::string path = writeScript(name, text);
  const std::string command = std::string("KAVRIN_GRAPHICS=none ") + KAVRIN_BIN + " " + path + " </dev/null >/dev/null";
  for (auto _ : state) {
    // SkipWithError only marks the benchmark as failed and does not leave the loop, so the break
    // is needed.
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("kavrin failed");
      break;
    }
  }
  // Takes away the script alone; the folder stays for the next benchmark of this process, and
  // create_directories accepts one that exists.
  fs::remove(path);
}

void BM_NumericForLoop(benchmark::State& state) {
  runScript(state, "for_loop",
            "PROCEDURE MAIN\n"
            "  LOCAL i : LONGINT; sum : REAL ENDVAR\n"
            "  FOR i := 1 TO 1000000\n"
            "    sum := sum + i * 0.5\n"
            "  ENDFOR\n"
            "  WRITELN(sum)\n"
            "ENDPROC\n");
}

// Counting from zero, 1000 outer passes make 300,000 inner ones. Every third j takes CONTINUE, so
// each outer pass adds 200 to n, which ends at 200,000.
void BM_NestedWhileWithContinue(benchmark::State& state) {
  runScript(state, "nested_while",
            "PROCEDURE MAIN\n"
            "  LOCAL i : LONGINT; j : LONGINT; n : LONGINT ENDVAR\n"
            "  WHILE i < 1000\n"
            "    i := i + 1\n"
            "    j := 0\n"
            "    WHILE j < 300\n"
            "      j := j + 1\n"
            "      IF j % 3 = 0 THEN\n"
            "        CONTINUE\n"
            "      ENDIF\n"
            "      n := n + 1\n"
            "    WEND\n"
            "  WEND\n"
            "  WRITELN(n : 1)\n"
            "ENDPROC\n");
}

// Fib(22) is 17,711 and takes 57,313 calls, so call and return costs dominate.
void BM_RecursiveFibonacci22(benchmark::State& state) {
  runScript(state, "fibonacci",
            "FUNCTION Fib(n : INTEGER) : LONGINT\n"
            "  IF n < 2 THEN RETURN n ENDIF\n"
            "  RETURN Fib(n - 1) + Fib(n - 2)\n"
            "ENDFUNC\n"
            "PROCEDURE MAIN\n"
            "  WRITELN(Fib(22) : 1)\n"
            "ENDPROC\n");
}

// Each pass rebuilds s from its own first character, so the strings stay short and the cost per
// pass stays level.
void BM_StringBuilding(benchmark::State& state) {
  runScript(state, "strings",
            "PROCEDURE MAIN\n"
            "  LOCAL i : LONGINT; s : STRING; p : PCHAR; n : LONGINT ENDVAR\n"
            "  FOR i := 1 TO 100000\n"
            "    s := \"item \" + s[1] + \"x\"\n"
            "    IF length(s) > 200 THEN s := \"\" ENDIF\n"
            "    p := s + \"|\" + s\n"
            "    n := n + pos(\"x\", p)\n"
            "  ENDFOR\n"
            "  WRITELN(n : 1)\n"
            "ENDPROC\n");
}

void BM_BuiltinFunctionsInALoop(benchmark::State& state) {
  runScript(state, "builtins",
            "PROCEDURE MAIN\n"
            "  LOCAL i : LONGINT; x : REAL ENDVAR\n"
            "  FOR i := 1 TO 200000\n"
            "    x := x + sin(i) * cos(i) + sqrt(i) + random(100)\n"
            "  ENDFOR\n"
            "  WRITELN(x)\n"
            "ENDPROC\n");
}

}  // namespace

// The fixed count replaces the library's own choice, which goes by this process's CPU time and
// would see next to nothing of the work done in the child process.
BENCHMARK(BM_NumericForLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NestedWhileWithContinue)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecursiveFibonacci22)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StringBuilding)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuiltinFunctionsInALoop)->Unit(benchmark::kMillisecond)->Iterations(3);
