// The files module: whether a file or folder exists, deleting and renaming
// a file with the result codes of the file procedures (0 done, 2 file not
// found, 3 path not found, 5 access denied: platform/io_result.h), a file's
// size, and a folder's entries one by one in name order. A name holding a
// NUL character, which no host file can have, is run-time error 102 (the
// name names no file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "lang/modules/module_arguments.h"
#include "lang/modules/module_tables.h"
#include "platform/io_result.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

using namespace module_call;

std::string fileName(const LibraryContext& context, int slot) {
  std::string name(stringArgument(context, slot));
  if (name.find('\0') != std::string::npos) runtimeError(io_codes::fileNotAssigned);
  return name;
}

bool statOf(const std::string& name, struct stat& info) { return !name.empty() && ::stat(name.c_str(), &info) == 0; }

void fileExists(LibraryContext& context) {
  struct stat info {};
  context.callArea.booleanResult = statOf(fileName(context, 0), info) && !S_ISDIR(info.st_mode) ? 1 : 0;
}

void folderExists(LibraryContext& context) {
  struct stat info {};
  context.callArea.booleanResult = statOf(fileName(context, 0), info) && S_ISDIR(info.st_mode) ? 1 : 0;
}

// The size in bytes (at most 2147483647); -1 for no file or a folder.
void fileSize(LibraryContext& context) {
  struct stat info {};
  std::int32_t size = -1;
  if (statOf(fileName(context, 0), info) && !S_ISDIR(info.st_mode)) {
    size = static_cast<std::int32_t>(std::min<long long>(info.st_size, std::numeric_limits<std::int32_t>::max()));
  }
  context.callArea.longResult = size;
}

void deleteFile(LibraryContext& context) {
  const std::string name = fileName(context, 0);
  struct stat info {};
  int code = io_codes::ok;
  if (statOf(name, info) && S_ISDIR(info.st_mode)) {
    code = io_codes::accessDenied;
  } else if (::unlink(name.c_str()) != 0) {
    code = ioResultFromErrno(errno, name);
  }
  context.callArea.byteResult = static_cast<std::uint8_t>(code);
}

// A rename never replaces a file of the new name: that is access denied
// (5), as it always was for this kind of program, and nothing the user
// wrote is lost. Where the host can refuse the replacement itself, it
// does; elsewhere the new name is looked for first.
int renamed(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return io_codes::ok;
  if (errno == EEXIST) return io_codes::accessDenied;
  if (errno != EINVAL && errno != ENOSYS) return ioResultFromErrno(errno, from);
#endif
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return io_codes::accessDenied;
  if (std::rename(from.c_str(), to.c_str()) == 0) return io_codes::ok;
  return ioResultFromErrno(errno, from);
}

void renameFile(LibraryContext& context) {
  const std::string from = fileName(context, 0);
  const std::string to = fileName(context, 1);
  int code = io_codes::fileNotFound;
  if (!from.empty() && !to.empty()) code = renamed(from, to);
  context.callArea.byteResult = static_cast<std::uint8_t>(code);
}

// The next entry of the listing, or the empty text at its end.
void giveNextEntry(LibraryContext& context) {
  FolderListing& listing = context.library.modules.listing;
  if (listing.next >= listing.entries.size()) {
    listing.lastWasFolder = false;
    giveString(context, "");
    return;
  }
  const FolderListing::Entry& entry = listing.entries[listing.next++];
  listing.lastWasFolder = entry.isFolder;
  giveString(context, entry.name);
}

// Starts a listing of the folder (the empty name: the current folder); a
// folder that cannot be read lists nothing.
void firstEntry(LibraryContext& context) {
  namespace fs = std::filesystem;
  const std::string folder = fileName(context, 0);
  FolderListing& listing = context.library.modules.listing;
  listing = FolderListing{};
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code kindError;
    listing.entries.push_back({it->path().filename().string(), it->is_directory(kindError)});
  }
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const FolderListing::Entry& a, const FolderListing::Entry& b) { return a.name < b.name; });
  giveNextEntry(context);
}

void nextEntry(LibraryContext& context) { giveNextEntry(context); }

void entryIsFolder(LibraryContext& context) {
  context.callArea.booleanResult = context.library.modules.listing.lastWasFolder ? 1 : 0;
}

using namespace parameter;

constexpr ModuleFunction kFunctions[] = {
    {{"FILEEXISTS", ValueType::boolean, {string}, fileExists}, {"name"}},
    {{"FOLDEREXISTS", ValueType::boolean, {string}, folderExists}, {"name"}},
    {{"FILESIZE", ValueType::longint, {string}, fileSize}, {"name"}},
    {{"DELETEFILE", ValueType::byte, {string}, deleteFile}, {"name"}},
    {{"RENAMEFILE", ValueType::byte, {string, string}, renameFile}, {"name", "newName"}},
    {{"FIRSTENTRY", ValueType::string, {string}, firstEntry}, {"folder"}},
    {{"NEXTENTRY", ValueType::string, {}, nextEntry}, {}},
    {{"ENTRYISFOLDER", ValueType::boolean, {}, entryIsFolder}, {}},
};

constexpr Module kFiles{"files", kFunctions};

}  // namespace

const Module& filesModule() { return kFiles; }

}  // namespace kvn
