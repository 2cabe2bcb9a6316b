// Token codes of the script scanner and small sets of them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace kvn {

namespace tok {
// Codes need not be consecutive (1, 10 and 11 are not used in this list), but each must be unique,
// since typeOfKeyword and isVariableToken tell tokens apart by value alone. They must also stay
// within 0 to 127, the range a TokenSet can hold; the highest here is 86.
inline constexpr int end = 0;
inline constexpr int error = 2;
inline constexpr int kwIf = 3;
inline constexpr int assign = 4;  // ":="
inline constexpr int kwWrite = 5;
inline constexpr int equal = 6;
inline constexpr int kwThen = 7;
inline constexpr int kwElse = 8;
inline constexpr int kwBegin = 9;
inline constexpr int remark = 12;
inline constexpr int stringLiteral = 13;
inline constexpr int realLiteral = 14;
inline constexpr int integerLiteral = 15;
inline constexpr int greater = 16;
inline constexpr int less = 17;
inline constexpr int notEqual = 18;
inline constexpr int greaterEqual = 19;
inline constexpr int lessEqual = 20;
inline constexpr int comma = 21;
inline constexpr int openParen = 22;
inline constexpr int closeParen = 23;
inline constexpr int semicolon = 24;
inline constexpr int kwFor = 25;
inline constexpr int kwWhile = 26;
inline constexpr int kwEndif = 27;
inline constexpr int kwWend = 28;
inline constexpr int kwProcedure = 29;
inline constexpr int localVariable = 30;
inline constexpr int globalVariable = 31;
inline constexpr int plus = 32;
inline constexpr int minus = 33;
inline constexpr int slash = 34;
inline constexpr int star = 35;
inline constexpr int percent = 36;
inline constexpr int kwPower = 37;
inline constexpr int routineName = 38;
inline constexpr int kwGlobal = 39;
inline constexpr int unknownIdentifier = 40;
inline constexpr int colon = 41;
inline constexpr int kwLongint = 42;
inline constexpr int kwInteger = 43;
inline constexpr int kwByte = 44;
inline constexpr int kwReal = 45;
inline constexpr int kwWord = 46;
inline constexpr int kwArray = 47;
inline constexpr int openBracket = 48;
inline constexpr int closeBracket = 49;
inline constexpr int kwLocal = 50;
inline constexpr int kwFunction = 51;
inline constexpr int kwString = 52;
inline constexpr int kwPchar = 53;
inline constexpr int kwReturn = 54;
inline constexpr int kwWriteln = 55;
inline constexpr int kwEndproc = 56;
inline constexpr int kwBoolean = 57;
inline constexpr int kwAnd = 58;
inline constexpr int kwNot = 59;
inline constexpr int kwOr = 60;
inline constexpr int kwXor = 61;
inline constexpr int kwTrue = 62;
inline constexpr int kwFalse = 63;
inline constexpr int kwTo = 64;
inline constexpr int kwStep = 65;
inline constexpr int kwEndfor = 66;
inline constexpr int kwDownto = 67;
inline constexpr int kwRepeat = 68;
inline constexpr int kwUntil = 69;
inline constexpr int kwEndvar = 70;
inline constexpr int kwText = 71;
inline constexpr int kwRead = 72;
inline constexpr int kwReadln = 73;
inline constexpr int kwContinue = 74;
inline constexpr int kwCase = 75;
inline constexpr int kwOf = 76;
inline constexpr int kwEndcase = 77;
inline constexpr int kwSwitch = 78;
inline constexpr int kwEndswitch = 79;
inline constexpr int kwChar = 80;
inline constexpr int kwPointer = 81;
inline constexpr int kwNil = 82;
inline constexpr int kwModule = 83;
inline constexpr int kwExternal = 84;
inline constexpr int kwPascal = 85;
inline constexpr int kwCdecl = 86;
}  // namespace tok

// A name that a lookup found among the variables.
constexpr bool isVariableToken(int code) { return code == tok::localVariable || code == tok::globalVariable; }

// A set of token codes (all codes are below 128).
class TokenSet {
 public:
  constexpr TokenSet() = default;
  // A constexpr set is built at compile time, where a code outside 0 to 127 fails to compile
  // instead of writing past bits_. Repeated codes do no harm, since add only ORs bits in.
  constexpr TokenSet(std::initializer_list<int> codes) {
    for (int c : codes) add(c);
  }
  // The upper bits of the code pick the word and the low six pick the bit: kwEndvar, 70, sets bit
  // 6 of bits_[1]. The 1 is 64 bits wide because the shift can reach 63. The range is not checked,
  // so the caller must pass 0 to 127.
  constexpr void add(int code) { bits_[code >> 6] |= std::uint64_t{1} << (code & 63); }
  constexpr bool contains(int code) const {
    // The range tests come first so that a code such as the -1 of keywordCode gives false without
    // indexing bits_. The & binds tighter than &&, so the lowest bit after the shift decides.
    return code >= 0 && code < 128 && (bits_[code >> 6] >> (code & 63)) & 1;
  }

 private:
  // Codes 0 to 63 live in the first word and 64 to 127 in the second; a larger code would need
  // another word here and a higher bound in contains.
  std::uint64_t bits_[2] = {0, 0};
};

}  // namespace kvn
