#pragma once
// libdw, loaded the first time a report needs line information instead of
// at every start: most runs never print a report. The program does not link
// libdw; the libdw functions the line lookup calls are defined here, each
// passing the call on to the library once it is loaded.

namespace rtl {

// Loads libdw and finds every function the line lookup calls; false when the
// library is not installed or lacks one of them, and then no libdw function
// may be called. Later calls give the first answer.
bool LoadLibdw();

}  // namespace rtl
