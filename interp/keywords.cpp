/*
 * Maps the reserved words of the script language to their token codes. Synonyms are settled here:
 * where several words carry one code, code working on tokens cannot tell which spelling the script
 * used. The header's extern declaration gives this const array external linkage; without it the
 * definition would be private to this file.
 */
#include "interp/keywords.h"

#include "interp/tokens.h"

namespace kvn {

// The entries are not in alphabetical order, so a binary search over them would fail. ENDPROC,
// ENDFUNC and ENDROUTINE all give kwEndproc. The declared size must follow the list: with too few
// entries the array would end in empty words with code 0.
const std::array<Keyword, 60> kKeywords = {{
    {"IF", tok::kwIf},           {"WRITE", tok::kwWrite},       {"THEN", tok::kwThen},
    {"ELSE", tok::kwElse},       {"BEGIN", tok::kwBegin},       {"FOR", tok::kwFor},
    {"WHILE", tok::kwWhile},     {"ENDIF", tok::kwEndif},       {"WEND", tok::kwWend},
    {"ENDWHILE", tok::kwWend},   {"PROCEDURE", tok::kwProcedure}, {"ROUTINE", tok::kwProcedure},
    {"POWER", tok::kwPower},     {"GLOBAL", tok::kwGlobal},     {"LONGINT", tok::kwLongint},
    {"INTEGER", tok::kwInteger}, {"BYTE", tok::kwByte},         {"REAL", tok::kwReal},
    {"WORD", tok::kwWord},       {"ARRAY", tok::kwArray},       {"LOCAL", tok::kwLocal},
    {"VAR", tok::kwLocal},       {"FUNCTION", tok::kwFunction}, {"STRING", tok::kwString},
    {"PCHAR", tok::kwPchar},     {"RETURN", tok::kwReturn},     {"WRITELN", tok::kwWriteln},
    {"ENDPROC", tok::kwEndproc}, {"ENDFUNC", tok::kwEndproc},   {"ENDROUTINE", tok::kwEndproc},
    {"BOOLEAN", tok::kwBoolean}, {"AND", tok::kwAnd},           {"NOT", tok::kwNot},
    {"OR", tok::kwOr},           {"XOR", tok::kwXor},           {"TRUE", tok::kwTrue},
    {"FALSE", tok::kwFalse},     {"TO", tok::kwTo},             {"STEP", tok::kwStep},
    {"ENDFOR", tok::kwEndfor},   {"DOWNTO", tok::kwDownto},     {"REPEAT", tok::kwRepeat},
    {"UNTIL", tok::kwUntil},     {"ENDVAR", tok::kwEndvar},     {"TEXT", tok::kwText},
    {"READ", tok::kwRead},       {"READLN", tok::kwReadln},     {"CONTINUE", tok::kwContinue},
    {"CASE", tok::kwCase},       {"OF", tok::kwOf},             {"ENDCASE", tok::kwEndcase},
    {"SWITCH", tok::kwSwitch},   {"ENDSWITCH", tok::kwEndswitch}, {"CHAR", tok::kwChar},
    {"POINTER", tok::kwPointer}, {"NIL", tok::kwNil},           {"MODULE", tok::kwModule},
    {"EXTERNAL", tok::kwExternal}, {"PASCAL", tok::kwPascal},   {"CDECL", tok::kwCdecl},
}};

}  // namespace kvn
