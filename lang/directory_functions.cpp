#include "lang/directory_functions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "lang/library_context.h"
#include "platform/limits.h"

namespace kvn {
namespace {

constexpr int kPathNotFound = 3;

// Runs a directory operation on the path of argument 1 and delivers its
// result code. A path holding a NUL character names no directory.
template <class Operation>
void directoryOperation(LibraryContext& context, Operation operation) {
  const std::string path = stringArgumentText(context.callArea, 0);
  int code = kPathNotFound;
  if (path.find('\0') == std::string::npos) {
    code = operation(path.c_str()) == 0 ? 0 : directoryResultCode(errno);
  }
  context.callArea.byteResult = static_cast<std::uint8_t>(code);
  context.callArea.successFlag = 1;
}

}  // namespace

int directoryResultCode(int hostError) {
  switch (hostError) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return 4;
    default:
      return 5;
  }
}

namespace builtin {

void chdir(LibraryContext& context) {
  directoryOperation(context, [](const char* path) { return ::chdir(path); });
}

// There is one drive: every drive number gives the current directory.
void getdir(LibraryContext& context) {
  std::vector<char> buffer(4096);
  const char* current = nullptr;
  while ((current = ::getcwd(buffer.data(), buffer.size())) == nullptr && errno == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  std::string& result = context.callArea.stringResult;
  result.assign(current != nullptr ? current : "");
  if (result.size() > limits::stringLength) result.resize(limits::stringLength);
  context.callArea.successFlag = 1;
}

void mkdir(LibraryContext& context) {
  directoryOperation(context, [](const char* path) { return ::mkdir(path, 0777); });
}

void rmdir(LibraryContext& context) {
  directoryOperation(context, [](const char* path) { return ::rmdir(path); });
}

}  // namespace builtin
}  // namespace kvn
