// The character, string and conversion built-ins. STRING arguments are a
// length byte followed by up to 255 characters; a by-reference STRING is
// the variable's own storage, of which only the length byte and the
// characters up to the new length are written.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "interp/interpreter.h"
#include "lang/builtins_callbacks.h"
#include "lang/number_text.h"

namespace kvn::builtin {
namespace {

constexpr std::size_t kMaxString = 255;

std::string_view stringView(const CallArea& area, int slot) {
  const std::uint8_t* s = stringArgument(area, slot);
  return {reinterpret_cast<const char*>(s + 1), s[0]};
}

void storeString(std::uint8_t* storage, std::string_view text) {
  const std::size_t n = std::min(text.size(), kMaxString);
  std::memmove(storage + 1, text.data(), n);
  storage[0] = static_cast<std::uint8_t>(n);
}

void succeed(Interpreter& interp) { interp.callArea.successFlag = 1; }

}  // namespace

void chr(Interpreter& interp) {
  interp.callArea.charResult = argumentAs<std::uint8_t>(interp.callArea, 0);
  succeed(interp);
}

void ord(Interpreter& interp) {
  interp.callArea.byteResult = argumentAs<std::uint8_t>(interp.callArea, 0);
  succeed(interp);
}

// copy(s, index, count): at most count characters from position index on
// (an index below 1 counts as 1); empty beyond the end of s.
void copy(Interpreter& interp) {
  const std::string_view s = stringView(interp.callArea, 0);
  const std::size_t index = std::max<std::size_t>(argumentAs<std::uint8_t>(interp.callArea, 1), 1);
  const std::size_t count = argumentAs<std::uint8_t>(interp.callArea, 2);
  interp.callArea.stringResult.assign(index > s.size() ? std::string_view{} : s.substr(index - 1, count));
  succeed(interp);
}

void length(Interpreter& interp) {
  interp.callArea.byteResult = stringArgument(interp.callArea, 0)[0];
  succeed(interp);
}

// insert(source, VAR target, index): source goes before position index of
// target (below 1 counts as 1, beyond the end appends); cut to 255.
void insert(Interpreter& interp) {
  const std::string source(stringView(interp.callArea, 0));
  std::uint8_t* target = stringArgument(interp.callArea, 1);
  const std::int16_t index = argumentAs<std::int16_t>(interp.callArea, 2);
  std::string text(reinterpret_cast<const char*>(target + 1), target[0]);
  const std::size_t at = std::clamp<std::size_t>(index < 1 ? 1 : static_cast<std::size_t>(index), 1,
                                                 text.size() + 1);
  text.insert(at - 1, source);
  storeString(target, text);
  succeed(interp);
}

// delete(VAR s, index, count): removes up to count characters from
// position index on; nothing for count <= 0, index <= 0 or index > 255.
void remove(Interpreter& interp) {
  std::uint8_t* s = stringArgument(interp.callArea, 0);
  const int index = argumentAs<std::int16_t>(interp.callArea, 1);
  const int count = argumentAs<std::int16_t>(interp.callArea, 2);
  const int size = s[0];
  if (count > 0 && index > 0 && index <= static_cast<int>(kMaxString) && index <= size) {
    const int removed = std::min(count, size - index + 1);
    std::memmove(s + index, s + index + removed, static_cast<std::size_t>(size - index + 1 - removed));
    s[0] = static_cast<std::uint8_t>(size - removed);
  }
  succeed(interp);
}

// pos(sub, s): the position of the first occurrence, 0 when sub is empty
// or absent.
void pos(Interpreter& interp) {
  const std::string_view sub = stringView(interp.callArea, 0);
  const std::string_view s = stringView(interp.callArea, 1);
  const std::size_t at = sub.empty() ? std::string_view::npos : s.find(sub);
  interp.callArea.byteResult = at == std::string_view::npos ? 0 : static_cast<std::uint8_t>(at + 1);
  succeed(interp);
}

// val(s, VAR x): 0 and x set on success; otherwise the position of the
// first bad character, and x keeps its value.
void val(Interpreter& interp) {
  double value = 0;
  std::size_t badPosition = 0;
  if (parseNumberText(stringView(interp.callArea, 0), true, value, badPosition)) {
    argumentAs<double>(interp.callArea, 1) = value;
    interp.callArea.integerResult = 0;
  } else {
    interp.callArea.integerResult = static_cast<std::int16_t>(badPosition);
  }
  succeed(interp);
}

void str(Interpreter& interp) {
  storeString(stringArgument(interp.callArea, 1), formatReal(argumentAs<double>(interp.callArea, 0)));
  succeed(interp);
}

}  // namespace kvn::builtin
