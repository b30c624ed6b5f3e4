#pragma once
// The processor's faults (division by zero, floating-point exceptions,
// access violations, privileged instructions).
// The platform catches a fault and hands it, as plain facts, to the
// run-time's handler, which turns it into a run-time error.

namespace rtl {

enum class FaultKind {
  IntegerDivisionByZero,
  FloatingPointDivisionByZero,
  FloatingPointOverflow,
  FloatingPointUnderflow,
  InvalidFloatingPointOperation,  // also any other floating-point fault
  IntegerOverflow,
  AccessViolation,  // also a bus error and a stack overflow
  PrivilegedInstruction,
  IllegalInstruction,
};

struct ProcessorFault {
  FaultKind Kind;
  void* Address;  // the faulting instruction itself
  void* Frame;    // the frame of the routine that faulted, for the stack walk
};

// Never returns: it ends the process (through ExitProcess). It runs as
// ordinary code, not inside a signal handler or an exception filter, on a
// stack of its own, so it may allocate, load libraries and write; a fault
// inside it comes to it again.
using FaultHandler = void (*)(const ProcessorFault& fault);

// Installs `handler` for the faults of the program's own code, with a stack
// of its own, so that a stack overflow can be reported too. A fault signal
// that another process sent is no fault of the program's: it ends the
// process as that signal would, giving the terminal back first. Called once
// at start-up.
void CatchProcessorFaults(FaultHandler handler);

}  // namespace rtl
