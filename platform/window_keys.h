// The keys pressed in a window, kept like a keyboard buffer until the
// script takes them. A key goes down first; a key that types a printable
// character learns which one from the text the window system reports
// right after it (so the keyboard's layout and Shift count). The key wait
// after MAIN takes any key; the script's key reads take only keys that
// type a character and pass over the others (arrows, Shift alone ...).
#pragma once

#include <deque>

namespace kvn {

class WindowKeys {
 public:
  // The code a key gets when the window system's text will tell its
  // character.
  static constexpr int textFollows = -1;

  // A key went down: `character` is its code when known now (Enter 13,
  // Escape 27, ...), textFollows for a printable key, whose character
  // is `plain` if no text comes, or 0 for a key that types nothing.
  void keyDown(int character, int plain);
  // The window system's text for the printable key pressed first whose
  // text has not come yet (or a key of its own, typed through an input
  // method). A byte outside 32..126 types nothing here.
  void textTyped(unsigned char first);

  bool anyKey() const { return !keys_.empty(); }
  void takeAnyKey();
  // Passes over the keys at the front that type no character.
  bool characterWaiting();
  // The character of the first key that types one; call only when
  // characterWaiting.
  int takeCharacter();

 private:
  struct Key {
    int character = 0;
    int plain = 0;
  };
  std::deque<Key> keys_;
};

}  // namespace kvn
