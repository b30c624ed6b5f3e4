#pragma once
// The processor's floating-point control, the same on every system the
// programs run on.

namespace rtl {

// The floating-point control the programs run with: 64-bit precision,
// rounding to nearest, invalid operation, division by zero and overflow
// unmasked (they fault), the other exceptions masked; pending exceptions
// cleared. Called at start-up and again by the fault handler, whose
// report must be able to compute.
void SetFloatingPointControl();

}  // namespace rtl
