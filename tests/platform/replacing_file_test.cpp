// A file that replaces another takes the name only when it is complete:
// until then, and after any failure, the old file stands as it was and no
// temporary file is left.
#include "platform/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace kvn {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::TempFolder;

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in the folder other than `keep`: what a run left behind.
std::vector<std::string> leftovers(const TempFolder& folder, const std::string& keep) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(folder.file(keep)).parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name != keep && name != "target.txt") names.push_back(name);
  }
  return names;
}

bool writeAndCommit(ReplacingFile& file, const std::string& text) {
  if (!file.create()) return false;
  std::fputs(text.c_str(), file.stream());
  return file.commit();
}

TEST(ReplacingFile, TakesTheNameOnlyWhenCommitted) {
  TempFolder folder;
  const std::string path = folder.file("OBJ.3d2");
  writeText(path, "old");
  {
    ReplacingFile file(path);
    ASSERT_TRUE(file.create());
    std::fputs("new", file.stream());
    std::fflush(file.stream());
    EXPECT_EQ(readWholeFile(path), "old");  // still the old file while writing
    EXPECT_TRUE(fs::exists(file.temporaryPath()));
    EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), fs::path(path).parent_path());
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(readWholeFile(path), "new");
  EXPECT_TRUE(leftovers(folder, "OBJ.3d2").empty());

  ReplacingFile fresh(folder.file("NEW.3d2"));  // no file of that name before
  ASSERT_TRUE(writeAndCommit(fresh, "first"));
  EXPECT_EQ(readWholeFile(folder.file("NEW.3d2")), "first");
}

TEST(ReplacingFile, AnAbandonedOrFailedWriteLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder.file("OBJ.3d2");
  writeText(path, "old");
  {
    ReplacingFile file(path);
    ASSERT_TRUE(file.create());
    std::fputs("half", file.stream());
  }  // dropped without commit, as when a run stops
  {
    ReplacingFile file(path);
    ASSERT_TRUE(file.create());
    std::fputs("half", file.stream());
    std::fgetc(file.stream());  // reading a write-only stream sets its error flag
    EXPECT_FALSE(file.commit());
  }
  EXPECT_EQ(readWholeFile(path), "old");
  EXPECT_TRUE(leftovers(folder, "OBJ.3d2").empty());
}

TEST(ReplacingFile, ReplacesALinkWithoutWritingThroughItAndRefusesAFolder) {
  TempFolder folder;
  const std::string target = folder.file("target.txt");
  const std::string link = folder.file("OBJ.3d2");
  writeText(target, "target");
  fs::create_symlink(target, link);
  ReplacingFile file(link);
  ASSERT_TRUE(writeAndCommit(file, "new"));
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(readWholeFile(link), "new");
  EXPECT_EQ(readWholeFile(target), "target");

  const std::string folderName = folder.file("DIR.3d2");
  fs::create_directory(folderName);
  ReplacingFile onFolder(folderName);
  EXPECT_FALSE(onFolder.create());
  EXPECT_TRUE(fs::is_directory(folderName));
  EXPECT_EQ(leftovers(folder, "OBJ.3d2"), std::vector<std::string>{"DIR.3d2"});
}

TEST(ReplacingFile, GetsThePermissionsOfANewFile) {
  TempFolder folder;
  const mode_t mask = ::umask(022);
  ReplacingFile file(folder.file("OBJ.3d2"));
  ASSERT_TRUE(writeAndCommit(file, "x"));
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(folder.file("OBJ.3d2").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace kvn
