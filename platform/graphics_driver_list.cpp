/*
 * Turns the graphics setting into driver objects: the text is split at commas and each word is
 * matched against the known names, what follows a prefix being the path. A failed match hands back
 * a result code and text.
 */
#include "platform/graphics_driver_list.h"

#include "platform/gif_driver.h"
#include "platform/graphics.h"
#include "platform/png_driver.h"
#include "platform/trace_driver.h"
#include "platform/window_driver.h"

namespace kvn {
namespace {

// Returns false in every case, so that createDriver can fail in a single expression.
bool notBuiltIn(const char* name, int& resultCode, std::string& message) {
  resultCode = graphics_results::notBuiltIn;
  message = std::string("Graphics driver ") + name + " is not built in";
  return false;
}

bool startsWith(const std::string& word, std::string_view prefix) {
  return word.size() >= prefix.size() && std::string_view(word).substr(0, prefix.size()) == prefix;
}

}  // namespace

std::vector<std::string> splitDriverList(std::string_view setting) {
  std::vector<std::string> words;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = setting.find(',', from);
    // Without a further comma the count is npos, which substr cuts to the end: "none,,window"
    // gives "none", "" and "window", and an empty setting gives one empty word.
    words.emplace_back(setting.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return words;
}

bool createDriver(const std::string& word, std::unique_ptr<GraphicsDriver>& driver,
                  int& resultCode, std::string& message) {
  // Cleared first: a null driver comes back both for "none" and on failure, so only the return
  // value tells them apart.
  driver.reset();
  if (word == "none") return true;
  if (word == "window") {
    driver = makeWindowDriver();
    return driver ? true : notBuiltIn("window", resultCode, message);
  }
  if (startsWith(word, "trace:")) {
    driver = std::make_unique<TraceDriver>(word.substr(6));
    return true;
  }
  if (startsWith(word, "gif:")) {
    driver = makeGifDriver(word.substr(4));
    return driver ? true : notBuiltIn("gif", resultCode, message);
  }
  if (startsWith(word, "png:")) {
    driver = makePngDriver(word.substr(4));
    return driver ? true : notBuiltIn("png", resultCode, message);
  }
  resultCode = graphics_results::unknownDevice;
  message = "Unknown graphics device " + word;
  return false;
}

std::vector<std::string> defaultDriverList() {
  return {windowDisplayReachable() ? "window" : "none"};
}

}  // namespace kvn
