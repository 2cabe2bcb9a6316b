#include "harness_support.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/exit_actions.h"

// Newer kernels than the header know: truncation is a right of its own.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace kvn::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path& workFolder() {
  static fs::path folder;
  return folder;
}

// The engine's flags that name a file or folder it reads or writes.
constexpr std::string_view kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                           "-merge_control_file=", "-features_dir=", "-seed_inputs="};

std::string absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.string();
}

// Folders the engine may write to: the corpus folders, the folder of the
// artifact prefix and of an exact artifact path, and for a merge the
// temporary folder of its control file.
std::vector<fs::path> engineFolders(const std::vector<std::string>& args) {
  std::vector<fs::path> folders;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::error_code ec;
    if (a.empty()) continue;
    if (a[0] != '-') {
      if (fs::is_directory(a, ec)) folders.emplace_back(a);
    } else if (a.rfind("-artifact_prefix=", 0) == 0 || a.rfind("-exact_artifact_path=", 0) == 0 ||
               a.rfind("-merge_control_file=", 0) == 0) {
      const std::string value = a.substr(a.find('=') + 1);
      folders.push_back(value.back() == '/' ? fs::path(value) : fs::path(value).parent_path());
    } else if (a.rfind("-merge=", 0) == 0) {
      const char* tmp = std::getenv("TMPDIR");
      folders.emplace_back(tmp != nullptr ? tmp : "/tmp");
    }
  }
  return folders;
}

// Rewrites the engine's arguments with absolute paths, so that they still
// name the same files while an input runs in the work folder.
void absolutizeArguments(int* argc, char*** argv) {
  static std::vector<std::string> storage;
  static std::vector<char*> pointers;
  storage.assign(*argv, *argv + *argc);
  for (std::size_t i = 1; i < storage.size(); ++i) {
    std::string& a = storage[i];
    if (!a.empty() && a[0] != '-') {
      a = absolute(a);
      continue;
    }
    for (std::string_view flag : kPathFlags) {
      if (a.rfind(flag, 0) == 0 && a.size() > flag.size()) {
        const std::string value = a.substr(flag.size());
        const bool folder = value.back() == '/';
        a = std::string(flag) + absolute(value) + (folder ? "/" : "");
      }
    }
  }
  // The engine's default prefix is the current folder, which an input
  // changes: it becomes the folder the harness was started in.
  const bool hasPrefix = std::any_of(storage.begin(), storage.end(), [](const std::string& a) {
    return a.rfind("-artifact_prefix=", 0) == 0 || a.rfind("-exact_artifact_path=", 0) == 0;
  });
  if (!hasPrefix) storage.push_back("-artifact_prefix=" + fs::current_path().string() + "/");
  pointers.clear();
  for (std::string& a : storage) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();
  *argc = static_cast<int>(storage.size());
}

// Allows the write rights beneath the folders only; reading stays free.
// A kernel that cannot confine writes still replays known inputs
// (`-runs=0`), but is refused for fuzzing, whose inputs nobody has seen.
void confineWrites(const std::vector<fs::path>& folders, bool replayOnly) {
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) {
    std::fprintf(stderr, "fuzz: the kernel cannot confine writes (no Landlock)%s\n",
                 replayOnly ? "; replaying known inputs unconfined" : "; refusing to fuzz");
    if (replayOnly) return;
    std::exit(1);
  }
  std::uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                         LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                         LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                         LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                         LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
  if (abi >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
  if (abi >= 3) rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
  landlock_ruleset_attr ruleset{};
  ruleset.handled_access_fs = rights;
  const int rulesetFd = static_cast<int>(syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
  bool ok = rulesetFd >= 0;
  for (const fs::path& folder : folders) {
    const int folderFd = open(folder.c_str(), O_PATH | O_CLOEXEC);
    if (folderFd < 0) continue;
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights;
    rule.parent_fd = folderFd;
    ok = ok && syscall(SYS_landlock_add_rule, rulesetFd, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
    close(folderFd);
  }
  ok = ok && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, rulesetFd, 0) == 0;
  if (!ok) {
    std::fprintf(stderr, "fuzz: confining writes failed; refusing to run\n");
    std::exit(1);
  }
  close(rulesetFd);
}

// The work folder is removed at the end of the process by a thread made
// before writes were confined (confinement holds for the thread that asks
// for it and the threads it makes later, not for this one).
int cleanupPipe[2] = {-1, -1};
pthread_t cleanupThread;

void* removeWorkFolderAtEnd(void*) {
  char byte;
  while (read(cleanupPipe[0], &byte, 1) > 0) {
  }
  std::error_code ec;
  fs::remove_all(workFolder(), ec);
  return nullptr;
}

void endCleanupThread() {
  close(cleanupPipe[1]);
  pthread_join(cleanupThread, nullptr);
}

void startCleanupThread() {
  if (pipe(cleanupPipe) != 0) return;
  if (pthread_create(&cleanupThread, nullptr, removeWorkFolderAtEnd, nullptr) != 0) return;
  std::atexit(endCleanupThread);
}

void redirect(int fd, int flags) {
  const int devNull = open("/dev/null", flags | O_CLOEXEC);
  if (devNull < 0) return;
  dup2(devNull, fd);
  close(devNull);
}

}  // namespace

void prepareProcess(int* argc, char*** argv) {
  absolutizeArguments(argc, argv);
  char folderTemplate[] = "/tmp/kvn-fuzz-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) {
    std::perror("fuzz: work folder");
    std::exit(1);
  }
  workFolder() = folderTemplate;
  const std::vector<std::string> args(*argv, *argv + *argc);
  const bool replayOnly = std::find(args.begin(), args.end(), "-runs=0") != args.end();
  std::vector<fs::path> writable = engineFolders(args);
  writable.push_back(workFolder());
  startCleanupThread();
  std::fflush(stdout);
  redirect(0, O_RDONLY);
  redirect(1, O_WRONLY);
  setenv("KAVRIN_GRAPHICS", "none", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  confineWrites(writable, replayOnly);
}

void startInput() {
  std::error_code ec;
  fs::current_path(workFolder(), ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(workFolder(), ec)) fs::remove_all(entry.path(), ec);
  pushExitAction([] { throw ProgramEnded{}; });
}

void writeInputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen((workFolder() / name).c_str(), "wb");
  if (f == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace kvn::fuzz
