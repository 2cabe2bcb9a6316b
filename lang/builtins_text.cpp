// The character, string and conversion built-ins. STRING arguments are a
// length byte followed by up to 255 characters; a by-reference STRING is
// the variable's own storage, of which only the length byte and the
// characters up to the new length are written.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "lang/builtins_callbacks.h"
#include "lang/library_context.h"
#include "lang/number_text.h"
#include "lang/text_functions.h"
#include "platform/limits.h"

namespace kvn::builtin {
namespace {

std::string_view stringView(const CallArea& area, int slot) {
  const std::uint8_t* s = area.arguments[slot].stringBytes();
  return {reinterpret_cast<const char*>(s + 1), s[0]};
}

void storeString(std::uint8_t* storage, std::string_view text) {
  const std::size_t n = std::min(text.size(), limits::stringLength);
  std::memmove(storage + 1, text.data(), n);
  storage[0] = static_cast<std::uint8_t>(n);
}

void succeed(LibraryContext& context) { context.callArea.successFlag = 1; }

}  // namespace

void chr(LibraryContext& context) {
  context.callArea.charResult = context.callArea.arguments[0].byte();
  succeed(context);
}

void ord(LibraryContext& context) {
  context.callArea.byteResult = context.callArea.arguments[0].byte();
  succeed(context);
}

void copy(LibraryContext& context) {
  const CallArea& area = context.callArea;
  context.callArea.stringResult.assign(copiedText(stringView(area, 0), area.arguments[1].byte(), area.arguments[2].byte()));
  succeed(context);
}

void length(LibraryContext& context) {
  context.callArea.byteResult = context.callArea.arguments[0].stringBytes()[0];
  succeed(context);
}

// insert(source, VAR target, index): source goes before position index of
// target (below 1 counts as 1, beyond the end appends); cut to 255.
void insert(LibraryContext& context) {
  const std::string source(stringView(context.callArea, 0));
  std::uint8_t* target = context.callArea.arguments[1].stringBytes();
  const std::int16_t index = context.callArea.arguments[2].integer();
  std::string text(reinterpret_cast<const char*>(target + 1), target[0]);
  const std::size_t at = std::clamp<std::size_t>(index < 1 ? 1 : static_cast<std::size_t>(index), 1,
                                                 text.size() + 1);
  text.insert(at - 1, source);
  storeString(target, text);
  succeed(context);
}

// delete(VAR s, index, count): removes up to count characters from
// position index on; nothing for count <= 0, index <= 0 or index > 255.
void remove(LibraryContext& context) {
  std::uint8_t* s = context.callArea.arguments[0].stringBytes();
  const int index = context.callArea.arguments[1].integer();
  const int count = context.callArea.arguments[2].integer();
  const int size = s[0];
  if (count > 0 && index > 0 && index <= static_cast<int>(limits::stringLength) && index <= size) {
    const int removed = std::min(count, size - index + 1);
    std::memmove(s + index, s + index + removed, static_cast<std::size_t>(size - index + 1 - removed));
    s[0] = static_cast<std::uint8_t>(size - removed);
  }
  succeed(context);
}

void pos(LibraryContext& context) {
  context.callArea.byteResult = positionOf(stringView(context.callArea, 0), stringView(context.callArea, 1));
  succeed(context);
}

// val(s, VAR x): 0 and x set on success; otherwise the position of the
// first bad character, and x keeps its value.
void val(LibraryContext& context) {
  double value = 0;
  std::size_t badPosition = 0;
  if (parseNumberText(stringView(context.callArea, 0), true, value, badPosition)) {
    context.callArea.arguments[1].real() = value;
    context.callArea.integerResult = 0;
  } else {
    context.callArea.integerResult = static_cast<std::int16_t>(badPosition);
  }
  succeed(context);
}

void str(LibraryContext& context) {
  storeString(context.callArea.arguments[1].stringBytes(), formatReal(context.callArea.arguments[0].real()));
  succeed(context);
}

}  // namespace kvn::builtin
