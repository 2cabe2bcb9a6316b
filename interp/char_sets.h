// The character sets of the scanner, as 256-entry membership tables:
// BLANKS (tab, space), WORD_STOP (blanks and ( ) * + , - / : ; [ ]) and
// HEADER_STOP (blanks and ( : ;).
#pragma once

namespace kvn {

const bool* blankStopSet();
const bool* wordStopSet();
const bool* headerStopSet();

}  // namespace kvn
