/*
 * Tests how qel turns its command line into a QelOptions. checkOptions handles a single option
 * word, and readParameters goes through the arguments in order, telling options, option files and
 * file names apart. Failures come back as a result code, while settings made before the failure
 * stay in place.
 */
#include "objc/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kvn::qel {
namespace {

// cut2 drops the first two characters, leaving the letter and sign to be checked. The leading
// character itself is not checked, so "xEP-" passes, and case does not matter. Switches need
// exactly one sign after them, while /OB and /SP accept trailing text.
TEST(QelOptions, CheckOptionsTakesGroupLetterThenLetterAndSign) {
  EXPECT_EQ(cut2("/EP+"), "P+");
  EXPECT_EQ(cut2("/E"), "");
  struct Case {
    const char* word;
    bool ok;
  };
  const Case cases[] = {
      {"/EP+", true}, {"/ep+", true},  {"-EP+", true},   {"/Ep+", true},  {"xEP-", true},
      {"/EP", false}, {"/EPX", false}, {"/EP++", false}, {"/E", false},   {"/", false},
      {"", false},    {"/XX+", false}, {"/OX+", false},  {"/SX", false},  {"/PX", false},
      {"/OBjunk", true}, {"/SPjunk", true}, {"/OL+", true}, {"/MS-", true}, {"/GD+", true},
      {"/DW-", true}, {"/SO+", true},  {"/OC-", true},
  };
  for (const Case& c : cases) {
    QelOptions options;
    EXPECT_EQ(checkOptions(c.word, options), c.ok) << c.word;
  }
}

TEST(QelOptions, EachOptionSetsItsSetting) {
  QelOptions o;
  for (const char* word : {"/EP+", "/DW-", "/OL+", "/OC+", "/MS+", "/GD+", "/SO+", "/SP"}) {
    ASSERT_TRUE(checkOptions(word, o)) << word;
  }
  EXPECT_TRUE(o.echoParse);
  EXPECT_FALSE(o.displayWarnings);
  EXPECT_TRUE(o.libraryOutput && o.oldCode && o.singleSource && o.genDebug && o.silentOutput);
  EXPECT_EQ(o.hostLanguage, "SRCPASCAL");
  // The host language options share one setting, so the later one replaces SRCPASCAL.
  ASSERT_TRUE(checkOptions("/ob", o));
  EXPECT_EQ(o.hostLanguage, "OBJECT");
  // The rest of the word is taken as the file name with its case kept, and an empty rest clears
  // the name.
  ASSERT_TRUE(checkOptions("/POtemp.TXT", o));
  EXPECT_EQ(o.procTxt, "temp.TXT");
  ASSERT_TRUE(checkOptions("/PO", o));
  EXPECT_EQ(o.procTxt, "");
  ASSERT_TRUE(checkOptions("/EP-", o));
  EXPECT_FALSE(o.echoParse);
}

// A dot anywhere in the name prevents the default extension, which is why "../cube" stays as it
// is. "out.x" is reported before the invalid "/bad" is reached, and the input name read earlier
// remains set even when the call fails.
TEST(QelOptions, FileArgumentsGetTheDefaultExtensionAndAreCounted) {
  struct Case {
    std::vector<std::string> args;
    ParameterResult result;
    const char* inpFile;
  };
  const Case cases[] = {
      {{"cube"}, ParameterResult::ok, "cube.3dd"},
      {{"cube.txt"}, ParameterResult::ok, "cube.txt"},
      {{"../cube"}, ParameterResult::ok, "../cube"},
      {{"cube", "out"}, ParameterResult::ok, "cube.3dd"},
      {{"cube", "out.x", "/bad"}, ParameterResult::outFileHasExtension, "cube.3dd"},
      {{"cube", "out", "third"}, ParameterResult::usage, "cube.3dd"},
      {{}, ParameterResult::usage, ""},
      {{"/EP+"}, ParameterResult::usage, ""},
      {{"/EP", "cube"}, ParameterResult::usage, ""},
      {{"@/no/such/file", "cube"}, ParameterResult::usage, ""},
  };
  for (const Case& c : cases) {
    QelOptions o;
    EXPECT_EQ(readParameters(c.args, o), c.result) << testing::PrintToString(c.args);
    EXPECT_EQ(o.inpFile, c.inpFile) << testing::PrintToString(c.args);
  }
}

class QelOptionFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qel-options-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // Binary mode writes the line ends exactly as given, so the carriage return in the test data
    // reaches the reader on any platform.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::filesystem::path dir_;
};

TEST_F(QelOptionFiles, LinesActAsOptionsWhereTheFileStands) {
  const std::string opts = write("opts", "/EP+\r\n-OC+\n");
  QelOptions o;
  // The file's lines take effect at its place among the arguments: its /EP+ is applied first and
  // the later /EP- overrides it. The line ending in a carriage return must still count as a valid
  // option.
  ASSERT_EQ(readParameters({"cube", "@" + opts, "/EP-"}, o), ParameterResult::ok);
  EXPECT_FALSE(o.echoParse);
  EXPECT_TRUE(o.oldCode);

  const std::string bad = write("bad", "/EP+\n\n");  // an empty line is no option
  QelOptions o2;
  EXPECT_EQ(readParameters({"@" + bad, "cube"}, o2), ParameterResult::usage);
}

// An absolute path starts with a slash just as an option does. "shape" is accepted because
// shape.3dd exists once the default extension is added; "other" matches no file, is then read as
// an option and fails.
TEST_F(QelOptionFiles, WordStartingWithSlashIsAFileWhenItNamesOne) {
  write("shape.3dd", "");
  QelOptions o;
  ASSERT_EQ(readParameters({(dir_ / "shape").string()}, o), ParameterResult::ok);
  EXPECT_EQ(o.inpFile, (dir_ / "shape.3dd").string());
  QelOptions o2;
  EXPECT_EQ(readParameters({(dir_ / "other").string()}, o2), ParameterResult::usage);
}

}  // namespace
}  // namespace kvn::qel
