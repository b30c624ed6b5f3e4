// The stack walk of 32-bit programs: every routine is built with a frame
// pointer, and a frame holds its caller's frame pointer followed by the
// return address into the caller, so the walk follows that chain.
#include "platform/windows/win32.h"
#include "platform/stack.h"
#include "platform/windows/fault_context.h"

#include <cstdint>

namespace rtl {

namespace {

// The two words of a frame lie inside the stack.
bool IsReadableFrame(const FaultStackBounds& stack, uintptr_t frame) {
  return frame % alignof(void*) == 0 && frame >= stack.Low && stack.Top >= 2 * sizeof(void*) &&
         frame <= stack.Top - 2 * sizeof(void*);
}

}  // namespace

CallSite CallerOfRoutine() {
  // Our own frame links to the routine's; the routine's frame links to its
  // caller's and holds the return address into it.
  void* const* routineFrame =
      static_cast<void* const*>(*static_cast<void**>(__builtin_frame_address(0)));
  return CallSite{routineFrame[1], routineFrame[0]};
}

int WalkStack(void* base, void** addresses, int capacity, bool stopAtStackTop) {
  FaultStackBounds stack = WalkedStack();
  int count = 0;
  uintptr_t frame = reinterpret_cast<uintptr_t>(base);
  while (count < capacity && IsReadableFrame(stack, frame)) {
    void* const* words = reinterpret_cast<void* const*>(frame);
    uintptr_t next = reinterpret_cast<uintptr_t>(words[0]);
    void* returnAddress = words[1];
    if (returnAddress == nullptr || next == 0) break;
    addresses[count++] = returnAddress;
    // Frames lie farther out on the stack the farther out their routine is;
    // anything else is not a frame of this chain.
    if (next <= frame) break;
    if (stopAtStackTop && next >= stack.Top) break;
    frame = next;
  }
  return count;
}

// The C++ library is linked into the program here, so the program's code
// can't be told from the library's by its address.
CallSite ProgramCodeCaller(int) {
  return CallSite{nullptr, nullptr};
}

}  // namespace rtl
