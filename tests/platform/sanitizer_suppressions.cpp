// Leak reports the sanitizer build must not count: memory that the
// display libraries keep for the life of the process. They are built into
// the platform test program, so no option needs to name this file.
//
//   libdbus-1   the message bus library the window system support starts
//               keeps one buffer after its connection is gone.
//
// The display connection itself stays open until the process ends (the
// window driver never shuts the video system down), so the display
// libraries' memory stays reachable and needs no entry here.
#ifdef KAVRIN_SANITIZED

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

#endif
