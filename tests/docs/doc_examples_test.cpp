// Runs every example of the reference documents against the built kavrin
// and qel, so that the documents cannot drift from the programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "doc_examples.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace kvn::docs {

using namespace test_support;
namespace {

// The references must exist and hold examples; the README may hold some.
const std::vector<std::pair<std::string, bool>> kDocuments = {
    {"docs/script-language.md", true},
    {"docs/object-language.md", true},
    {"docs/modules.md", true},
    {"README.md", false},
};

// A document that does not exist has no entry in countPerDocument, which is different from an
// entry of 0.
struct Extracted {
  std::vector<DocExample> examples;
  std::vector<std::string> problems;
  std::map<std::string, int> countPerDocument;
};

// The documents are read once, on the first call, and the result lives until the program ends. The
// test parameters, the lookup of needed examples and the rules test therefore share one set, and
// pointers into it stay valid.
const Extracted& extracted() {
  static const Extracted all = [] {
    Extracted e;
    for (const auto& [doc, required] : kDocuments) {
      const fs::path path = fs::path(SOURCE_DIR) / doc;
      if (!fs::exists(path)) {
        // Problems are collected here and turned into failures by the FollowTheExampleRules test.
        // A missing optional document is passed over in silence.
        if (required) e.problems.push_back(doc + ": missing");
        continue;
      }
      auto examples = extractExamples(readFile(path), doc, e.problems);
      e.countPerDocument[doc] = static_cast<int>(examples.size());
      for (auto& ex : examples) e.examples.push_back(std::move(ex));
    }
    return e;
  }();
  return all;
}

// The document is part of the key, so a need is resolved within its own document and two documents
// may use the same example name.
const DocExample* findExample(const std::string& document, const std::string& name) {
  for (const auto& ex : extracted().examples)
    if (ex.document == document && ex.name == name) return &ex;
  return nullptr;
}

TEST(Documents, FollowTheExampleRules) {
  const Extracted& e = extracted();
  for (const auto& p : e.problems) ADD_FAILURE() << p;
  for (const auto& [doc, required] : kDocuments)
    if (required) {
      // at() throws for a document without an entry, so count() is asked first; a missing required
      // document then counts as 0 and fails.
      EXPECT_GT(e.countPerDocument.count(doc) ? e.countPerDocument.at(doc) : 0, 0) << doc;
    }
}

// What the runs of an example left behind, one entry per run: its output,
// exit code and trace.
struct RunRecord {
  std::string output;
  int exitCode = 0;
  std::string trace;
  bool operator==(const RunRecord&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the records
// when a comparison of them fails.
void PrintTo(const RunRecord& r, std::ostream* os) {
  *os << "exit " << r.exitCode << ", output:\n" << r.output << "trace:\n" << r.trace;
}

// Whether a run is of a script that meets no script error and draws no
// load warning (a run-time error is no finding of the check).
bool passesCheckClean(const ExampleStep& step) {
  return step.expectedExit != 100 && step.expectedErrors.find("warning:") == std::string::npos &&
         (step.command.size() < 2 || step.command[1][0] != '-');
}

class DocumentExample : public testing::TestWithParam<DocExample> {
 protected:
  // Performs the example's steps, after those of the examples it needs,
  // with the kavrin at `kavrin`; `records` collects what each run left.
  void perform(const DocExample& ex, const fs::path& work, const fs::path& scratch, std::set<std::string>& done,
               const std::string& kavrin, std::vector<RunRecord>& records) {
    if (!done.insert(ex.name).second) return;
    for (const auto& need : ex.needs) {
      const DocExample* other = findExample(ex.document, need);
      ASSERT_NE(other, nullptr) << "unknown example " << need;
      perform(*other, work, scratch, done, kavrin, records);
    }
    for (const auto& step : ex.steps) {
      SCOPED_TRACE(ex.document + ":" + std::to_string(step.line));
      if (!step.isRun) {
        writeFile(work / step.fileName, step.content);
        continue;
      }
      ProgramRun run;
      run.binary = step.command[0] == "kavrin" ? kavrin : QEL_BIN;
      run.args.assign(step.command.begin() + 1, step.command.end());
      if (step.checkTrace) run.env.push_back("KAVRIN_GRAPHICS=trace:trace.txt");
      for (const auto& e : step.env) run.env.push_back(e);
      run.input = step.input;
      const ProgramResult r = runProgram(run, work, scratch);
      ASSERT_FALSE(r.timedOut) << "timed out; output so far:\n" << r.output;
      ASSERT_EQ(r.signal, 0) << "killed by a signal; output:\n" << r.output << "\nstandard error:\n" << r.errors;
      if (step.checkOutput) {
        EXPECT_EQ(r.output, step.expectedOutput);
      }
      EXPECT_EQ(r.errors, step.expectedErrors) << "standard error";
      EXPECT_EQ(r.exitCode, step.expectedExit) << "output:\n" << r.output << "\nstandard error:\n" << r.errors;
      RunRecord record{r.output, r.exitCode, step.checkTrace ? readFile(work / "trace.txt") : ""};
      if (step.checkTrace) {
        EXPECT_EQ(record.trace, step.expectedTrace);
      }
      records.push_back(std::move(record));
      if (step.command[0] == "kavrin" && passesCheckClean(step)) {
        // A script that runs without a script error or a warning passes
        // `kavrin --check` clean, and the check prints nothing.
        ProgramRun check = run;
        check.args.insert(check.args.begin(), "--check");
        const ProgramResult c = runProgram(check, work, scratch);
        EXPECT_EQ(c.exitCode, 0) << "kavrin --check:\n" << c.errors;
        EXPECT_EQ(c.output, "");
        EXPECT_EQ(c.errors, "");
      }
      for (const auto& [name, bytes] : step.expectedFiles) {
        ASSERT_TRUE(fs::exists(work / name)) << "expected file " << name;
        EXPECT_EQ(readFile(work / name), bytes) << "bytes of " << name;
      }
    }
  }

  // Performs the example in a fresh folder.
  void performFresh(const DocExample& ex, const std::string& kavrin, std::vector<RunRecord>& records) {
    SCOPED_TRACE("with " + kavrin);
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/kvn-doc-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path scratch = tmpl;
    const fs::path work = scratch / "work";
    fs::create_directories(work);
    std::set<std::string> done;
    perform(ex, work, scratch, done, kavrin, records);
    // After a failure the folder stays, with the files that the steps wrote. HasFailure covers the
    // whole test, so a failure in the cached pass also keeps the folder of the uncached one.
    if (!HasFailure()) fs::remove_all(scratch);
  }
};

TEST_P(DocumentExample, Runs) {
  std::vector<RunRecord> records;
  performFresh(GetParam(), KAVRIN_BIN, records);
}

// The kavrin built with every cache off does exactly what kavrin does,
// and so does the one that compiles every routine at once.
TEST_P(DocumentExample, RunsTheSameWithoutCaches) {
  std::vector<RunRecord> uncached;
  performFresh(GetParam(), KAVRIN_UNCACHED_BIN, uncached);
  for (const char* kavrin : {KAVRIN_BIN, KAVRIN_STRESS_BIN}) {
    std::vector<RunRecord> cached;
    performFresh(GetParam(), kavrin, cached);
    EXPECT_EQ(cached, uncached) << kavrin;
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique. An example my-loop in docs/script-language.md becomes script_language_my_loop; names in
// one document that differ only in punctuation would collide.
std::string exampleName(const testing::TestParamInfo<DocExample>& info) {
  std::string name = fs::path(info.param.document).stem().string() + "_" + info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Docs, DocumentExample, testing::ValuesIn(extracted().examples), exampleName);
// With no examples extracted the suite has no instances, which GoogleTest would report as a
// failure of its own; the rules test already demands examples from the required documents.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DocumentExample);

}  // namespace
}  // namespace kvn::docs
