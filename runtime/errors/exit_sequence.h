#pragma once
// The end of a program: Halt and the exit sequence it runs.
#include <cstdint>

namespace rtl {

extern int32_t ExitCode;  // the status the process ends with

// Ends the program through the exit sequence with `code`: the run-time
// error report when an error is set, every output channel written out, then
// the end of the process.
[[noreturn]] [[gnu::noinline]] void Halt(int32_t code);

// After the program's last statement.
[[noreturn]] inline void NormalEnd() {
  Halt(0);
}

}  // namespace rtl
