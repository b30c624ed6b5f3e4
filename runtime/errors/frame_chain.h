#pragma once
// The walk of a frame-pointer chain, the same on every system whose code
// keeps one: each side gives the stack's bounds as it learns them.
#include <cstdint>

namespace rtl {

// Follows the chain outward from `frame`, each frame its caller's frame
// pointer followed by the return address into the caller, reading only
// inside the stack [low, top); fills at most `capacity` return addresses,
// innermost first, and returns how many. Ends as WalkStack
// (platform/stack.h) says. Safe to call in a fault handler.
int WalkFrameChain(uintptr_t frame, uintptr_t low, uintptr_t top, void** addresses, int capacity,
                   bool stopAtStackTop);

}  // namespace rtl
