#include "platform/stack.h"

#include <link.h>
#include <pthread.h>
#include <unwind.h>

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

// Whether `pc` lies in the program's own code: the executable segments of the
// program itself, not of the libraries it loaded.
bool InProgramCode(uintptr_t pc) {
  struct Query {
    uintptr_t Pc;
    bool Inside;
  } query{pc, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* q = static_cast<Query*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
          const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (q->Pc >= start && q->Pc - start < segment.p_memsz) q->Inside = true;
        }
        return 1;  // the program itself comes first
      },
      &query);
  return query.Inside;
}

// The walk outward: first the routines to pass over (this one and the
// caller's own), then the C++ library's (terminate, the throw and whatever
// threw; or the allocation), then the program's code that called it.
struct CallerWalk {
  int FramesToPass;
  CallSite Site{nullptr, nullptr};
};

constexpr int kFramePointerRegister = 6;  // rbp, as the unwind tables number it

_Unwind_Reason_Code TakeProgramCaller(_Unwind_Context* context, void* data) {
  auto* walk = static_cast<CallerWalk*>(data);
  const uintptr_t pc = _Unwind_GetIP(context);
  if (pc == 0) return _URC_END_OF_STACK;
  if (walk->FramesToPass > 0) {
    --walk->FramesToPass;
    return _URC_NO_REASON;
  }
  if (!InProgramCode(pc)) return _URC_NO_REASON;
  walk->Site = CallSite{reinterpret_cast<void*>(pc),
                        reinterpret_cast<void*>(_Unwind_GetGR(context, kFramePointerRegister))};
  return _URC_END_OF_STACK;
}

}  // namespace

CallSite ProgramCodeCaller(int ownFrames) {
  // The library's code keeps no frame chain; its unwind tables say where
  // each caller is.
  CallerWalk walk{1 + ownFrames};
  _Unwind_Backtrace(TakeProgramCaller, &walk);
  return walk.Site;
}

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
