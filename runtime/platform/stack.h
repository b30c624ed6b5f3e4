#pragma once
// The stack of the program's thread as reports see it: where a routine was
// called from, and the chain of its callers.

namespace rtl {

// A place in a calling routine: the return address into it, and its frame,
// as the stack walk takes it (an opaque mark; only the walk looks inside).
struct CallSite {
  void* Address;
  void* Frame;
};

// Called by a routine R, gives the place in R's caller that R returns to,
// and the caller's frame. R must be out of line ([[gnu::noinline]]) and
// must not return before using the answer.
[[gnu::noinline]] CallSite CallerOfRoutine();

// Fills at most `capacity` return addresses of the routines that called the
// routine whose frame is `frame`, innermost first, and returns how many.
// The walk reads only inside the thread's stack, so a broken chain ends it
// instead of faulting; it ends at the outermost frame, at a frame that lies
// no farther out than the one before it, and, with `stopAtStackTop`, at a
// frame at or beyond the stack's top. Safe to call in a fault handler.
int WalkStack(void* frame, void** addresses, int capacity, bool stopAtStackTop);

// Called from code the C++ library runs on the program's behalf (the handler
// of an exception that nothing catches, before anything was unwound; an
// allocation that found no memory): the place in the program's own code
// whose call led there, past the caller's own `ownFrames` routines and the
// library's, and the frame of the routine there. Null where it can't be
// told.
[[gnu::noinline]] CallSite ProgramCodeCaller(int ownFrames);

}  // namespace rtl
