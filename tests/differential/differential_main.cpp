// kavrin_differential: runs one script with two kavrin programs, the
// normal one and the one with every cache off, each in a folder of its
// own with the same input, and compares all they did: standard output,
// standard error, exit code and every file left in the folder (the
// graphics trace among them). Any difference, a crash, or a sanitizer
// report in either run is a finding.
//
//   kavrin_differential replay KAVRIN UNCACHED PATH...
//       every .kvn script under the paths; exit 1 if any is a finding
//   kavrin_differential run KAVRIN UNCACHED SECONDS FINDINGS [FIRST_SEED]
//       generated scripts, seed after seed, for SECONDS; findings are
//       saved in FINDINGS as seed-N.kvn; exit 1 if there was any
//   kavrin_differential print SEED
//       writes the generated script of SEED to standard output
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "script_generator.h"
#include "support/program_run.h"

namespace fs = std::filesystem;
using kvn::test_support::ProgramResult;
using kvn::test_support::ProgramRun;

namespace {

// What the scripts' READ and READLN statements get.
constexpr const char* kInput = "7\nword\n2.5\nlast line\n";
// A script that runs longer than this in either program is not compared.
constexpr int kTimeLimitSeconds = 20;

struct Outcome {
  ProgramResult result;
  std::map<std::string, std::string> files;  // name -> content, below the folder
};

std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] = kvn::test_support::readFile(entry.path());
    }
  }
  return files;
}

Outcome runIn(const std::string& binary, const std::string& script, const fs::path& place) {
  const fs::path folder = place / "work";
  const fs::path scratch = place / "streams";
  fs::create_directories(folder);
  fs::create_directories(scratch);
  kvn::test_support::writeFile(folder / "s.kvn", script);
  ProgramRun run;
  run.binary = binary;
  run.args = {"s"};
  run.input = kInput;
  run.env = {"KAVRIN_GRAPHICS=trace:trace.txt"};
  run.timeoutSeconds = kTimeLimitSeconds;
  Outcome outcome{kvn::test_support::runProgram(run, folder, scratch), {}};
  outcome.files = filesIn(folder);
  return outcome;
}

bool sanitizerReport(const std::string& errors) {
  return errors.find("AddressSanitizer") != std::string::npos ||
         errors.find("LeakSanitizer") != std::string::npos || errors.find("runtime error:") != std::string::npos;
}

std::string exitText(const ProgramResult& r) {
  return r.signal != 0 ? "signal " + std::to_string(r.signal) : "exit " + std::to_string(r.exitCode);
}

// The first thing that differs between the two outcomes, or what is
// wrong with either of them alone; empty when they agree.
std::string difference(const Outcome& cached, const Outcome& uncached) {
  for (const Outcome* o : {&cached, &uncached}) {
    const char* which = o == &cached ? "cached" : "uncached";
    if (o->result.signal != 0) return std::string(which) + " run ended by " + exitText(o->result);
    if (sanitizerReport(o->result.errors)) return std::string(which) + " run has a sanitizer report:\n" + o->result.errors;
  }
  if (cached.result.exitCode != uncached.result.exitCode) {
    return "exit codes differ: " + exitText(cached.result) + " against " + exitText(uncached.result);
  }
  if (cached.result.output != uncached.result.output) {
    return "standard output differs:\n--- cached\n" + cached.result.output + "\n--- uncached\n" + uncached.result.output;
  }
  if (cached.result.errors != uncached.result.errors) {
    return "standard error differs:\n--- cached\n" + cached.result.errors + "\n--- uncached\n" + uncached.result.errors;
  }
  for (const auto& [name, content] : cached.files) {
    const auto other = uncached.files.find(name);
    if (other == uncached.files.end()) return "only the cached run left " + name;
    if (other->second != content) return "file " + name + " differs";
  }
  for (const auto& entry : uncached.files) {
    if (cached.files.count(entry.first) == 0) return "only the uncached run left " + entry.first;
  }
  return "";
}

struct Comparison {
  bool compared = false;  // false: a run ran out of time
  std::string difference;
};

Comparison compare(const std::string& kavrin, const std::string& uncached, const std::string& script,
                   const fs::path& scratch) {
  fs::remove_all(scratch);
  const Outcome a = runIn(kavrin, script, scratch / "cached");
  const Outcome b = runIn(uncached, script, scratch / "uncached");
  fs::remove_all(scratch);
  if (a.result.timedOut || b.result.timedOut) return {};
  return {true, difference(a, b)};
}

fs::path scratchFolder() {
  return fs::temp_directory_path() / ("kavrin-differential-" + std::to_string(::getpid()));
}

int replay(const std::string& kavrin, const std::string& uncached, const std::vector<std::string>& paths) {
  std::vector<fs::path> scripts;
  for (const std::string& path : paths) {
    if (fs::is_directory(path)) {
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.path().extension() == ".kvn") scripts.push_back(entry.path());
      }
    } else {
      scripts.emplace_back(path);
    }
  }
  std::sort(scripts.begin(), scripts.end());
  int findings = 0;
  for (const fs::path& script : scripts) {
    const Comparison c = compare(kavrin, uncached, kvn::test_support::readFile(script), scratchFolder());
    if (!c.compared) {
      std::cout << script.string() << ": ran out of time\n";
      ++findings;
    } else if (!c.difference.empty()) {
      std::cout << script.string() << ": " << c.difference << "\n";
      ++findings;
    }
  }
  std::cout << scripts.size() - static_cast<std::size_t>(findings) << " passed, " << findings << " failed\n";
  return findings == 0 ? 0 : 1;
}

int fuzz(const std::string& kavrin, const std::string& uncached, long seconds, const fs::path& findingsFolder,
         std::uint64_t seed) {
  fs::create_directories(findingsFolder);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long scripts = 0, compared = 0, findings = 0;
  for (; std::chrono::steady_clock::now() < end; ++seed, ++scripts) {
    const std::string script = kvn::differential::generateScript(seed);
    const Comparison c = compare(kavrin, uncached, script, scratchFolder());
    if (!c.compared) continue;
    ++compared;
    if (c.difference.empty()) continue;
    ++findings;
    const fs::path saved = findingsFolder / ("seed-" + std::to_string(seed) + ".kvn");
    kvn::test_support::writeFile(saved, script);
    std::cout << saved.string() << ": " << c.difference.substr(0, 2000) << "\n" << std::flush;
  }
  std::cout << "differential: " << scripts << " scripts generated up to seed " << seed << ", " << compared
            << " compared, " << findings << " findings\n";
  return findings == 0 ? 0 : 1;
}

int usage() {
  std::cerr << "usage: kavrin_differential replay KAVRIN UNCACHED PATH...\n"
               "       kavrin_differential run KAVRIN UNCACHED SECONDS FINDINGS [FIRST_SEED]\n"
               "       kavrin_differential print SEED\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "print") {
    std::cout << kvn::differential::generateScript(std::stoull(args[1]));
    return 0;
  }
  if (args.size() >= 4 && args[0] == "replay") {
    return replay(fs::absolute(args[1]), fs::absolute(args[2]), {args.begin() + 3, args.end()});
  }
  if ((args.size() == 5 || args.size() == 6) && args[0] == "run") {
    const std::uint64_t seed = args.size() == 6 ? std::stoull(args[5]) : static_cast<std::uint64_t>(std::time(nullptr));
    return fuzz(fs::absolute(args[1]), fs::absolute(args[2]), std::stol(args[3]), args[4], seed);
  }
  return usage();
}
