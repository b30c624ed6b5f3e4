#pragma once
// Start-up, before the program's first statement.
#include "profile.h"

namespace rtl {

// The floating-point control, the fault handlers and the standard channels;
// then the exception form and the profile's own start-up step, if any.
void StartUp(const ProgramProfile& profile);

}  // namespace rtl
