// The stack walk of 32-bit programs: every routine is built with a frame
// pointer, and a frame holds its caller's frame pointer followed by the
// return address into the caller, so the walk follows that chain.
#include "platform/windows/win32.h"
#include "platform/stack.h"
#include "platform/windows/fault_context.h"

#include <cstdint>

#include "errors/frame_chain.h"

namespace rtl {

CallSite CallerOfRoutine() {
  // Our own frame links to the routine's; the routine's frame links to its
  // caller's and holds the return address into it.
  void* const* routineFrame =
      static_cast<void* const*>(*static_cast<void**>(__builtin_frame_address(0)));
  return CallSite{routineFrame[1], routineFrame[0]};
}

int WalkStack(void* base, void** addresses, int capacity, bool stopAtStackTop) {
  FaultStackBounds stack = WalkedStack();
  return WalkFrameChain(reinterpret_cast<uintptr_t>(base), stack.Low, stack.Top, addresses,
                        capacity, stopAtStackTop);
}

// The C++ library is linked into the program here, so the program's code
// can't be told from the library's by its address.
CallSite ProgramCodeCaller(int) {
  return CallSite{nullptr, nullptr};
}

}  // namespace rtl
