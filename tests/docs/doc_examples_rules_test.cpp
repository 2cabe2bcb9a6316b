// The example extractor finds what the documents promise and refuses
// examples that the suite would silently skip.
#include <gtest/gtest.h>

#include "doc_examples.h"

namespace kvn::docs {
namespace {

// The first two markers share the name shape and so build one example with two steps. The third
// has neither a file nor a run key, so it alone yields both steps of hello: a file step for
// hello.kvn and a run step.
TEST(ExampleExtractor, ReadsFilesRunsAndTheirExpectations) {
  const std::string md =
      "<!-- example: shape; file: box.3dd -->\n"
      "```3dd\nSIMPLEOBJECT box\n```\n"
      "<!-- example: shape; run: qel box /OC+; exit: 0 -->\n"
      "Some prose.\n"
      "<!-- example: hello; needs: shape; exit: 3 -->\n"
      "```kvn\nPROCEDURE MAIN\n```\n"
      "```input\n5\n```\n"
      "then\n"
      "```output\nhi\n```\n"
      "```stderr\nhello.kvn:1: warning\n```\n"
      "```trace\ninit 639 479\n```\n"
      "```hex A.3d2\n81 00 | one\n0a\n```\n";
  std::vector<std::string> problems;
  const auto examples = extractExamples(md, "d.md", problems);
  // The message after the check is evaluated only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // The size checks are fatal because the code after them indexes into the vectors.
  ASSERT_EQ(examples.size(), 2u);
  const DocExample& shape = examples[0];
  ASSERT_EQ(shape.steps.size(), 2u);
  EXPECT_EQ(shape.steps[0].fileName, "box.3dd");
  EXPECT_EQ(shape.steps[0].content, "SIMPLEOBJECT box\n");
  EXPECT_EQ(shape.steps[1].command, (std::vector<std::string>{"qel", "box", "/OC+"}));
  // No output block follows this run, so its output is left unchecked, whereas its expected
  // standard error below is empty rather than unchecked.
  EXPECT_FALSE(shape.steps[1].checkOutput);
  const DocExample& hello = examples[1];
  EXPECT_EQ(hello.needs, std::vector<std::string>{"shape"});
  // Needing shape records just the name; the steps of shape are not copied in, so hello keeps its
  // own two.
  ASSERT_EQ(hello.steps.size(), 2u);
  EXPECT_EQ(hello.steps[0].fileName, "hello.kvn");
  const ExampleStep& run = hello.steps[1];
  EXPECT_EQ(run.command, (std::vector<std::string>{"kavrin", "hello.kvn"}));
  EXPECT_EQ(run.expectedExit, 3);
  EXPECT_EQ(run.input, "5\n");
  EXPECT_EQ(run.expectedOutput, "hi\n");
  EXPECT_EQ(run.expectedErrors, "hello.kvn:1: warning\n");
  EXPECT_EQ(shape.steps[1].expectedErrors, "");
  EXPECT_EQ(run.expectedTrace, "init 639 479\n");
  ASSERT_EQ(run.expectedFiles.size(), 1u);
  EXPECT_EQ(run.expectedFiles[0].first, "A.3d2");
  // The explicit length 3 matters: the second byte is zero, and without the length the string
  // would end after the first byte. The remark after the bar adds no bytes.
  EXPECT_EQ(run.expectedFiles[0].second, std::string("\x81\x00\x0a", 3));
}

TEST(ExampleExtractor, ReportsWhatWouldGoUntested) {
  const struct {
    const char* markdown;
    const char* problem;
  } cases[] = {
      {"```kvn\nPROCEDURE MAIN\n```\n", "d.md:1: ```kvn block without an example marker"},
      {"```3dd\nSIMPLEOBJECT a\n```\n", "d.md:1: ```3dd block without an example marker"},
      {"```output\nx\n```\n", "d.md:1: ```output block that follows no example run"},
      {"<!-- example: a -->\ntext\n", "d.md:1: marker without its block"},
      {"<!-- example: a; colour: red -->\n```kvn\n```\n", "d.md:1: unknown marker key colour"},
      {"<!-- example: a; run: ls -->\n", "d.md:1: a run starts with kavrin or qel: ls"},
      {"<!-- example: a -->\n```kvn\n```\n```sh\nx\n```\n```output\n```\n",
       "d.md:7: ```output block that follows no example run"},
      {"<!-- example: a; needs: b -->\n```kvn\n```\n", "d.md:1: example a needs unknown example b"},
      {"<!-- example: a -->\n```kvn\n```\n```hex A\n8g\n```\n", "d.md:4: ```hex block with a bad byte"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    extractExamples(c.markdown, "d.md", problems);
    ASSERT_EQ(problems.size(), 1u) << c.markdown;
    EXPECT_EQ(problems[0], c.problem);
  }
}

}  // namespace
}  // namespace kvn::docs
