#pragma once
// Routine, file and line of a code address, from the program's own debug
// information. The debug-information reader is loaded the first time a
// lookup needs it, never at start-up; where it is missing, or the program
// carries no line information, every lookup finds nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

// One place in the source. For code inlined into a routine there is one
// place for the inlined code and one for each call it was inlined through,
// out to the routine that holds it.
struct SourcePlace {
  std::string LinkageName;  // the routine's mangled name; empty when unknown
  std::string Name;         // the routine's plain name; empty when unknown
  bool HasRoutine = false;  // a routine is known, named or not
  std::string File;         // as the line table records it; empty when unknown
  std::string Unit;         // the source the code belongs to: File, or its unit's source
  int Line = 0;             // 0 when unknown
};

// The places of `address` (an instruction, not a return address), innermost
// first; empty when nothing is known of it. The fault handler may call it;
// whatever stack the reader needs it brings (on POSIX a stack of its own).
std::vector<SourcePlace> LookUpSourcePlaces(uintptr_t address);

}  // namespace rtl
