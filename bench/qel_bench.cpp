// qel on a large source: 10,000 simple objects (a cube each) and a complex
// object that places a hundred of them, compiled by the built program in a
// temporary folder, once parsing only (/SP) and once writing every file.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kObjects = 10000;

std::string writeLargeSource() {
  char folder[] = "/tmp/qel-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  std::ofstream out(std::string(folder) + "/many.3dd");
  out << "* " << kObjects << " cubes and a complex object of a hundred of them\n";
  for (int i = 1; i <= kObjects; ++i) {
    // Half the edge of the cube, which spans -s to s on each axis. It cycles through 10..59:
    // object 1 gets 11, object 49 gets 59 and object 50 gets 10.
    const int s = 10 + i % 50;
    out << "SIMPLEOBJECT c" << i << " +\n"
        << "  POINT 1 -" << s << " -" << s << " -" << s << " POINT 2 " << s << " -" << s << " -" << s
        << " POINT 3 " << s << " " << s << " -" << s << " POINT 4 -" << s << " " << s << " -" << s
        << " +\n"
        << "  POINT 5 -" << s << " -" << s << " " << s << " POINT 6 " << s << " -" << s << " " << s
        << " POINT 7 " << s << " " << s << " " << s << " POINT 8 -" << s << " " << s << " " << s
        << " +\n"
        << "  LINE 1 2 LINE 2 3 LINE 3 4 LINE 4 1 LINE 5 6 LINE 6 7 LINE 7 8 LINE 8 5 +\n"
        << "  LINE 1 5 LINE 2 6 LINE 3 7 LINE 4 8 END-OBJECT\n";
  }
  out << "COMPLEXOBJECT all +\n";
  // Places c1 at x = 3 up to c100 at x = 300, so kObjects must not fall below 100.
  for (int i = 1; i <= 100; ++i) out << "  CHILD c" << i << " AT " << i * 3 << " 0 -1.5e1 +\n";
  out << "END-OBJECT\n";
  return folder;
}

// The library may call a benchmark function several times while it settles the iteration count.
// Each call therefore writes its own folder and removes it, both outside the timed loop.
void runQel(benchmark::State& state, const char* options) {
  const std::string folder = writeLargeSource();
  if (folder.empty()) {
    state.SkipWithError("cannot create the source folder");
    return;
  }
  // The shell changes into the folder first, so files written to the current directory land there
  // and go with remove_all.
  const std::string command =
      "cd '" + folder + "' && '" QEL_BIN "' many " + options + " > /dev/null";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. WEXITSTATUS means something only after
    // a normal exit, so WIFEXITED is asked first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("qel failed");
      break;
    }
  }
  // Counts the simple objects only, so the reported rate is cubes per second.
  state.SetItemsProcessed(state.iterations() * kObjects);
  std::filesystem::remove_all(folder);
}

void BM_QelParseTenThousandObjects(benchmark::State& state) { runQel(state, "/SP"); }
void BM_QelWriteTenThousandObjectFiles(benchmark::State& state) { runQel(state, "/OC+"); }

BENCHMARK(BM_QelParseTenThousandObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QelWriteTenThousandObjectFiles)->Unit(benchmark::kMillisecond);

}  // namespace
