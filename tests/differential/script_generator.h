// Generates random scripts of the shapes people write, for comparing a
// run with every cache on against a run with every cache off: loops of
// every kind, functions and procedures with locals, by-reference
// parameters, recursion inside assignments, calls nested in arguments,
// names local in one routine and global in another, faults met on a late
// pass, text built-ins given out-of-range arguments, statements packed on
// one line and remarks between tokens. Every call passes a depth that
// falls by one, and every loop counts a few passes, so a script ends.
#pragma once

#include <cstdint>
#include <string>

namespace kvn::differential {

// The script for `seed`: the same seed always gives the same script.
std::string generateScript(std::uint64_t seed);

}  // namespace kvn::differential
