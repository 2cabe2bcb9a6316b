/*
 * Queues keys in the order pressed, gives each text report to the oldest key still waiting for
 * one, and hands keys out from the front.
 */
#include "platform/window_keys.h"

namespace kvn {

void WindowKeys::keyDown(int character, int plain) { keys_.push_back(Key{character, plain}); }

void WindowKeys::textTyped(unsigned char first) {
  const int character = first >= 32 && first <= 126 ? first : 0;
  for (Key& key : keys_) {
    if (key.character == textFollows) {
      // This may store 0, as for a first byte of 195; the key then counts as settled, and the next
      // text goes to a later key.
      key.character = character;
      return;
    }
  }
  if (character != 0) keys_.push_back(Key{character, character});
}

void WindowKeys::takeAnyKey() {
  if (!keys_.empty()) keys_.pop_front();
}

bool WindowKeys::characterWaiting() {
  while (!keys_.empty() && keys_.front().character == 0) keys_.pop_front();
  return !keys_.empty();
}

int WindowKeys::takeCharacter() {
  const Key key = keys_.front();
  keys_.pop_front();
  return key.character == textFollows ? key.plain : key.character;
}

}  // namespace kvn
