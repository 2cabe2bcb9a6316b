// The fixed limits of kavrin and qel, each in one place with the reason
// for its value. The header sits in the lowest layer so that every library
// of both programs can use it.
#pragma once

#include <cstddef>

namespace kvn::limits {

// Names of variables, routines, parameters and loaded objects count to
// their first 30 characters: the width of the name fields of the table
// records, whose layout the saved table files keep. Some paths cut a
// routine name to 32 characters before upper-casing it; the 30-character
// field cuts it again, so 30 is the only limit a script can notice.
inline constexpr std::size_t nameLength = 30;

// A STRING holds at most 255 characters: its length is kept in one byte.
inline constexpr std::size_t stringLength = 255;

// A line of a script or of an object source keeps its first 255
// characters; the rest of it is dropped. The same as a STRING, so that a
// line always fits one.
inline constexpr std::size_t lineLength = 255;

// The deepest nesting of script calls; the next call is run-time error
// 202. Every nested call also nests the interpreter's own calls on its
// thread's stack (interp/large_stack.h): 5000 leaves room there for the
// deepest expressions a call can hold.
inline constexpr int callDepth = 5000;

// The most records a table holds; one more is run-time error 214. The
// record references of a table once filled one 65,520-byte block, four
// bytes each; scripts that fill tables see that limit, so it stays.
inline constexpr std::size_t tableCapacity = 16380;

// A list of the lists module holds at most a million items; setting one
// further is run-time error 214, as a full table is. It keeps a script
// that sets item 2,000,000,000 by mistake from taking the host's memory.
inline constexpr std::size_t listItems = 1000000;

// qel's object and child names are cut to 8 characters: an object's name
// becomes its file's name ("CUBE.3d2"), and object files keep to names of
// 8 characters before the extension.
inline constexpr std::size_t objectNameLength = 8;

// The longest pause the screen module takes, in milliseconds: an hour. A
// longer one is taken for a mistake (run-time error 201) rather than a
// run that seems to hang.
inline constexpr long longestPauseMillis = 3600000;

}  // namespace kvn::limits
