// Fixtures of the engine tests: object files written in a temporary
// folder, and a graphics device whose lines are recorded.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../platform/test_files.h"
#include "engine3d/object_file.h"
#include "platform/graphics.h"
#include "platform/graphics_driver.h"

namespace kvn::testing {

// Writes the given numbers as 6-byte reals (a ".3d2" file).
inline void writeNumbers(const std::string& path, std::initializer_list<double> numbers) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  for (double n : numbers) writeNumber(f, NumberEncoding::real6, n);
  std::fclose(f);
}

// Records the operations that reach the graphics device as text.
class RecordingDriver : public GraphicsDriver {
 public:
  explicit RecordingDriver(std::string& log) : log_(log) {}
  bool start(int&, std::string&) override { return true; }
  void colourSet(int colour) override { log_ += "color " + std::to_string(colour) + "\n"; }
  void lineDrawn(int x1, int y1, int x2, int y2, const Framebuffer&) override {
    log_ += "line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
            " " + std::to_string(y2) + "\n";
  }

 private:
  std::string& log_;
};

// Opens the process's graphics device on a recording driver for the
// lifetime of the fixture.
class RecordedGraphics {
 public:
  RecordedGraphics() {
    std::vector<std::unique_ptr<GraphicsDriver>> drivers;
    drivers.push_back(std::make_unique<RecordingDriver>(log));
    graphics().start(std::move(drivers));
  }
  ~RecordedGraphics() { graphics().close(); }
  std::string take() { return std::exchange(log, std::string()); }

  std::string log;
};

}  // namespace kvn::testing
