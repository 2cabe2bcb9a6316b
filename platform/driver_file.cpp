#include "platform/driver_file.h"

#include "platform/graphics.h"

namespace kvn {

std::FILE* createDriverFile(const std::string& path, const char* mode, int& resultCode,
                            std::string& message) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file) return file;
  resultCode = graphics_results::cannotCreate;
  message = "Cannot create " + path;
  return nullptr;
}

}  // namespace kvn
