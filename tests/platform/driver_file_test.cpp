// The output file of the file-writing graphics drivers: put in place
// whole at the close, never as a cut file over an earlier one; devices
// written in place; the path fixed at the start.
#include "platform/driver_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "test_files.h"

namespace kvn {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::TempFolder;

// The names in a folder.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool created(DriverFile& file) {
  int code = 0;
  std::string message;
  return file.create(code, message);
}

TEST(DriverFile, AnEarlierFileIsReplacedOnlyByAFileWrittenWhole) {
  TempFolder dir;
  const std::string path = dir.file("rec.txt");
  struct Case {
    const char* name;
    bool failWrite;   // a write fails
    bool finish;      // closed, or abandoned
    const char* content;
    const char* failure;
  };
  const Case cases[] = {
      {"written whole", false, true, "new", ""},
      {"a write failed", true, true, "good", "Cannot write "},
      {"never closed", false, false, "good", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path) << "good";
    {
      DriverFile file(path);
      ASSERT_TRUE(created(file));
      std::fputs("new", file.stream());
      std::fflush(file.stream());
      EXPECT_EQ(readWholeFile(path), "good");  // the earlier file until the close
      if (c.failWrite) file.writeFailed();
      if (c.finish) file.finish();
      EXPECT_EQ(file.failure(), *c.failure ? c.failure + path : "");
    }
    EXPECT_EQ(readWholeFile(path), c.content);
    EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"rec.txt"});  // no temporary left
  }
}

// Writes more than a file size limit lets through: the writes fail with
// the stream's own error. Exit code 0 when the failure is reported.
[[noreturn]] void writePastALimit(const std::string& path) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 100;
  setrlimit(RLIMIT_FSIZE, &limit);
  DriverFile file(path);
  if (!created(file)) std::exit(2);
  for (int i = 0; i < 1000; ++i) std::fputs("0123456789", file.stream());
  file.finish();
  std::exit(file.failure() == "Cannot write " + path ? 0 : 3);
}

TEST(DriverFile, AFailedWriteOfARegularFileLeavesTheEarlierOne) {
  TempFolder dir;
  const std::string path = dir.file("rec.txt");
  std::ofstream(path) << "good";
  EXPECT_EXIT(writePastALimit(path), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readWholeFile(path), "good");
  EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"rec.txt"});
}

TEST(DriverFile, ADeviceIsWrittenInPlace) {
  for (const char* device : {"/dev/null", "/dev/full"}) {
    SCOPED_TRACE(device);
    DriverFile file(device);
    ASSERT_TRUE(created(file));
    std::fputs("bytes", file.stream());
    file.finish();
    EXPECT_EQ(file.failure(), device == std::string("/dev/full") ? "Cannot write /dev/full" : "");
    EXPECT_TRUE(fs::is_character_file(device));
  }
}

TEST(DriverFile, ThePathIsFixedAtTheStartAndALinkIsFollowed) {
  TempFolder dir;
  const fs::path started = fs::current_path();
  fs::create_directory(dir.file("sub"));
  fs::current_path(dir.file(""));
  {
    DriverFile file("rec.txt");
    ASSERT_TRUE(created(file));
    fs::current_path("sub");  // a script's chdir
    std::fputs("here", file.stream());
    file.finish();
  }
  fs::current_path(started);
  EXPECT_EQ(readWholeFile(dir.file("rec.txt")), "here");
  EXPECT_FALSE(fs::exists(dir.file("sub/rec.txt")));

  fs::create_symlink("rec.txt", dir.file("link.txt"));
  DriverFile linked(dir.file("link.txt"));
  ASSERT_TRUE(created(linked));
  std::fputs("through the link", linked.stream());
  linked.finish();
  EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
  EXPECT_EQ(readWholeFile(dir.file("rec.txt")), "through the link");
}

TEST(DriverFile, AFileThatCannotBeCreatedFailsTheStart) {
  TempFolder dir;
  const std::string missing = dir.file("no/folder/rec.txt");
  DriverFile file(missing);
  int code = 0;
  std::string message;
  EXPECT_FALSE(file.create(code, message));
  EXPECT_EQ(code, graphics_results::cannotCreate);
  EXPECT_EQ(message, "Cannot create " + missing);
  EXPECT_EQ(file.stream(), nullptr);
}

}  // namespace
}  // namespace kvn
