// The window's key buffer: the key wait takes any key, the script's key
// reads only keys that type a character, learnt from the text that comes
// after the key.
#include "platform/window_keys.h"

#include <gtest/gtest.h>

namespace kvn {
namespace {

TEST(WindowKeys, APrintableKeyTakesItsCharacterFromTheTextAfterIt) {
  WindowKeys keys;
  keys.keyDown(WindowKeys::textFollows, 'a');
  keys.keyDown(0, 0);                          // an arrow: no character
  keys.keyDown(13, 13);                        // Enter
  keys.keyDown(WindowKeys::textFollows, '2');  // no text comes: the key's own
  keys.textTyped('A');                         // Shift held: the first key's text
  ASSERT_TRUE(keys.characterWaiting());
  EXPECT_EQ(keys.takeCharacter(), 'A');
  ASSERT_TRUE(keys.characterWaiting());        // the arrow is passed over
  EXPECT_EQ(keys.takeCharacter(), 13);
  ASSERT_TRUE(keys.characterWaiting());
  EXPECT_EQ(keys.takeCharacter(), '2');
  EXPECT_FALSE(keys.characterWaiting());
  EXPECT_FALSE(keys.anyKey());
}

TEST(WindowKeys, TheKeyWaitTakesAnyKeyAndTextAloneIsAKey) {
  WindowKeys keys;
  keys.keyDown(0, 0);
  EXPECT_TRUE(keys.anyKey());
  keys.takeAnyKey();
  EXPECT_FALSE(keys.anyKey());
  keys.textTyped(0xC3);  // the first byte of a character outside ASCII
  EXPECT_FALSE(keys.anyKey());
  keys.textTyped('z');   // typed through an input method, no key before
  ASSERT_TRUE(keys.characterWaiting());
  EXPECT_EQ(keys.takeCharacter(), 'z');
  keys.keyDown(WindowKeys::textFollows, 'e');
  keys.textTyped(0xC3);  // the key typed a character outside ASCII
  EXPECT_FALSE(keys.characterWaiting());
}

}  // namespace
}  // namespace kvn
