#include "errors/frame_chain.h"

namespace rtl {

namespace {

// The two words of a frame lie inside the stack.
bool IsReadableFrame(uintptr_t frame, uintptr_t low, uintptr_t top) {
  return frame % alignof(void*) == 0 && frame >= low && top >= 2 * sizeof(void*) &&
         frame <= top - 2 * sizeof(void*);
}

}  // namespace

int WalkFrameChain(uintptr_t frame, uintptr_t low, uintptr_t top, void** addresses, int capacity,
                   bool stopAtStackTop) {
  int count = 0;
  while (count < capacity && IsReadableFrame(frame, low, top)) {
    void* const* words = reinterpret_cast<void* const*>(frame);
    uintptr_t next = reinterpret_cast<uintptr_t>(words[0]);
    void* returnAddress = words[1];
    if (returnAddress == nullptr || next == 0) break;
    addresses[count++] = returnAddress;
    // Frames lie farther out on the stack the farther out their routine is;
    // anything else is not a frame of this chain.
    if (next <= frame) break;
    if (stopAtStackTop && next >= top) break;
    frame = next;
  }
  return count;
}

}  // namespace rtl
