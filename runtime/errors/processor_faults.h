#pragma once
// Processor faults (division by zero, floating-point exceptions, access
// violations) become run-time errors at the faulting instruction.

namespace rtl {

void InstallProcessorFaultHandlers();

}  // namespace rtl
