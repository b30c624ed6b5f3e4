#pragma once
// The heap's last resort. When the C library has no more memory to give,
// the run-time stops the program with run-time error 203 (EOutOfMemory in
// the exception form) at the place in the program's code that asked for it,
// and the report's own needs are met from a reserve set aside for it.
// Memory that runs out before the program's first statement, while its
// modules' variables are being built, is lent from the reserve too, and the
// error is reported once start-up has the channels open.

namespace rtl {

// Start-up calls it once the channels are open and the program's profile is
// in force: a heap that ran out before then is reported now.
void ReportEarlyOutOfMemory();

}  // namespace rtl
