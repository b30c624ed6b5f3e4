#include "platform/stack.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "platform/posix/own_files.h"

namespace rtl {

namespace {

// The stack of the program's thread, read the first time a walk needs it.
// The walk reads only inside it, so a broken frame chain ends the walk
// instead of faulting in the middle of a report.
bool boundsRead = false;
uintptr_t stackLow = 0;
uintptr_t stackTop = 0;

void ReadStackBounds() {
  boundsRead = true;
  // The C library reads the main thread's stack from /proc/self/maps.
  StandardDescriptorsHeld held;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
    stackLow = reinterpret_cast<uintptr_t>(low);
    stackTop = stackLow + size;
  }
  pthread_attr_destroy(&attributes);
}

// A frame is its caller's frame pointer followed by the return address.
bool IsReadableFrame(uintptr_t frame) {
  return frame % alignof(void*) == 0 && frame >= stackLow && stackTop >= 2 * sizeof(void*) &&
         frame <= stackTop - 2 * sizeof(void*);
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
  if (!boundsRead) ReadStackBounds();
  int count = 0;
  uintptr_t frame = reinterpret_cast<uintptr_t>(base);
  while (count < capacity && IsReadableFrame(frame)) {
    void* const* words = reinterpret_cast<void* const*>(frame);
    uintptr_t next = reinterpret_cast<uintptr_t>(words[0]);
    void* returnAddress = words[1];
    if (returnAddress == nullptr || next == 0) break;
    addresses[count++] = returnAddress;
    // Frames lie farther out on the stack the farther out their routine is;
    // anything else is not a frame of this chain.
    if (next <= frame) break;
    if (stopAtStackTop && next >= stackTop) break;
    frame = next;
  }
  return count;
}

}  // namespace rtl
