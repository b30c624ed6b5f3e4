#pragma once
// Start-up, before the program's first statement, and the profile it
// started with.
#include "lifecycle/profile.h"

namespace rtl {

// The floating-point control, the fault handlers and the standard channels;
// then the exception form and the profile's own start-up step, if any.
void StartUp(const ProgramProfile& profile);

// The profile of the running program; valid after start-up.
const ProgramProfile& ActiveProfile();

}  // namespace rtl
