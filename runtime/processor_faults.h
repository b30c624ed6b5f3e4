#pragma once
// Processor faults (division by zero, floating-point exceptions, access
// violations) become run-time errors at the faulting instruction.

namespace rtl {

// The floating-point control the programs run with: 64-bit precision,
// rounding to nearest, invalid operation, division by zero and overflow
// unmasked (they fault), the other exceptions masked.
void SetFloatingPointControl();

void InstallProcessorFaultHandlers();

}  // namespace rtl
