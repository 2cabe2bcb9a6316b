// What every fuzzing harness shares: a private folder in which an input's
// files are made, writes confined to that folder and to the folders the
// fuzzing engine writes to, standard input and output away from the
// terminal, and the end of the program turned into an exception so that
// the next input runs in the same process with nothing left of this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/exit_actions.h"

namespace kvn::fuzz {

// Thrown by the last action of the end-of-program chain, after every
// action the programs registered has run: the program would have ended.
struct ProgramEnded {};

// Once per process, from LLVMFuzzerInitialize: makes the work folder,
// turns the relative paths among the engine's arguments absolute, confines
// writes, sends standard output to /dev/null (standard error stays for the
// engine's reports), reads standard input from /dev/null and selects the
// graphics driver `none`.
void prepareProcess(int* argc, char*** argv);

// Before each input: into the work folder, emptied, and the end-of-program
// chain armed with the action that throws ProgramEnded.
void startInput();

// Runs one input as a whole program run: startInput, then `run` (which
// writes the input's files and runs the program's work), then the
// program's normal end; returns once the program would have ended.
template <class Run>
void untilProgramEnd(Run run) {
  try {
    startInput();
    run();
    endProgram(0);
  } catch (const ProgramEnded&) {
  }
}

// Writes an input file into the work folder.
void writeInputFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace kvn::fuzz
