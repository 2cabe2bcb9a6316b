// qel: the object-language compiler.
#include <string>
#include <vector>

#include "objc/driver.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kvn::qel::runQel(args);
}
