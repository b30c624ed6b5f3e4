#pragma once
// The processor state at the fault being reported, shared by the fault
// handler and the stack walk: the walk of a fault's report starts from it
// instead of unwinding through the system's exception dispatch.
#include "platform/windows/win32.h"

namespace rtl {

// Null until a fault has been caught.
extern const CONTEXT* CaughtFaultContext;

// The stack of the thread that faulted, lowest address and top. The report
// of a stack overflow is made on a thread of its own, which walks this
// stack, not its own.
struct FaultStackBounds {
  ULONG_PTR Low;
  ULONG_PTR Top;
};
extern FaultStackBounds CaughtFaultStack;

// The stack a walk reads: the faulting thread's while a fault is being
// reported (its report may run on another thread), else this thread's.
inline FaultStackBounds WalkedStack() {
  if (CaughtFaultContext != nullptr) return CaughtFaultStack;
  FaultStackBounds stack{0, 0};
  GetCurrentThreadStackLimits(&stack.Low, &stack.Top);
  return stack;
}

// The frame register of a processor state: the frame a routine's code
// keeps, in either architecture.
inline ULONG_PTR FrameRegister(const CONTEXT& context) {
#if defined(_WIN64)
  return context.Rbp;
#else
  return context.Ebp;
#endif
}

}  // namespace rtl
