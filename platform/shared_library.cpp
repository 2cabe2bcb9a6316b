#include "platform/shared_library.h"

#include <dlfcn.h>

namespace kvn {

SharedLibrary::SharedLibrary(std::string fileName) : fileName_(std::move(fileName)) {
  // Never closed: the functions found stay valid for the whole run.
  handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) failure_ = "Cannot load " + fileName_;
}

void* SharedLibrary::address(const char* name) {
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, name);
  if (!found && failure_.empty()) failure_ = std::string("Cannot load ") + name + " from " + fileName_;
  return found;
}

}  // namespace kvn
