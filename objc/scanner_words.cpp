/*
 * Splits a line into words with a caller-held position, so repeated readWord calls walk along the
 * line.
 */
#include "objc/scanner_words.h"

namespace kvn::qel {

void skipBlanks(std::string_view s, int& o) {
  const int length = static_cast<int>(s.size());
  while (o <= length && isSeparator(s[o - 1])) ++o;
}

std::string readWord(std::string_view s, int& o, bool mu) {
  // A position of 0 would index before the line.
  if (o < 1) o = 1;
  skipBlanks(s, o);
  const int length = static_cast<int>(s.size());
  if (o > length) return {};
  const int start = o;
  while (o <= length && !isSeparator(s[o - 1])) ++o;
  std::string word(s.substr(start - 1, o - start));
  if (mu) makeUpperInPlace(word);
  // "LINE+" read from position 1 stops at 6, then gives "LINE" and steps back to 5, where the "+"
  // is read next as a word of its own.
  if (word.size() > 1 && word.back() == '+') {
    word.pop_back();
    --o;
  }
  return word;
}

std::string_view cutEdge(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void makeUpperInPlace(std::string& s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string makeUpper(std::string_view s) {
  std::string out(s);
  makeUpperInPlace(out);
  return out;
}

}  // namespace kvn::qel
