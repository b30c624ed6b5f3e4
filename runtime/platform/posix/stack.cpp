#include "platform/stack.h"

#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <unistd.h>
#include <unwind.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "errors/frame_chain.h"
#include "platform/posix/own_files.h"

// Where the C library noted the main thread's stack at start; the name is
// the library's own.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void* __libc_stack_end;

namespace rtl {

namespace {

// The stack of the program's thread, read the first time a walk needs it.
// The walk reads only inside it, so a broken frame chain ends the walk
// instead of faulting in the middle of a report.
bool boundsRead = false;
uintptr_t stackLow = 0;
uintptr_t stackTop = 0;

// A mapping of /proc/self/maps: its start, its end, and the end of the one
// below it.
struct Mapping {
  uintptr_t Start = 0;
  uintptr_t End = 0;
  uintptr_t PreviousEnd = 0;
};

// "start-end ..." at the beginning of a line, both hexadecimal.
bool ParseRange(const char* line, const char* lineEnd, uintptr_t& start, uintptr_t& end) {
  uintptr_t* field = &start;
  start = end = 0;
  bool digits = false;
  for (const char* c = line; c < lineEnd; ++c) {
    int value = *c >= '0' && *c <= '9' ? *c - '0' : *c >= 'a' && *c <= 'f' ? *c - 'a' + 10 : -1;
    if (value >= 0) {
      *field = *field * 16 + static_cast<uintptr_t>(value);
      digits = true;
    } else if (*c == '-' && field == &start && digits) {
      field = &end;
      digits = false;
    } else {
      break;
    }
  }
  return field == &end && digits;
}

// The mapping that holds `address`, read with a buffer of our own: the
// C library's reading allocates, and a report of memory that ran out walks
// the stack too.
bool FindMapping(uintptr_t address, Mapping& found) {
  const int fd = OpenOwnFile("/proc/self/maps", O_RDONLY);
  if (fd < 0) return false;
  char buffer[8192];
  size_t held = 0;
  bool done = false;
  bool inside = false;
  uintptr_t previousEnd = 0;
  while (!done) {
    const ssize_t n = read(fd, buffer + held, sizeof buffer - held);
    if (n <= 0) break;
    held += static_cast<size_t>(n);
    size_t lineStart = 0;
    for (size_t i = 0; i < held && !done; ++i) {
      if (buffer[i] != '\n') continue;
      uintptr_t start = 0;
      uintptr_t end = 0;
      if (ParseRange(buffer + lineStart, buffer + i, start, end)) {
        if (start <= address && address < end) {
          found = Mapping{start, end, previousEnd};
          inside = true;
          done = true;
        }
        previousEnd = end;
      }
      lineStart = i + 1;
    }
    // A line longer than the whole buffer is no mapping line.
    if (lineStart == 0 && held == sizeof buffer) break;
    std::memmove(buffer, buffer + lineStart, held - lineStart);
    held -= lineStart;
  }
  close(fd);
  return inside;
}

// The main thread's stack is the mapping that holds the C library's mark
// of where it began; it may grow down as far as its size limit allows, but
// never into the mapping below it.
void ReadStackBounds() {
  boundsRead = true;
  Mapping stack;
  if (!FindMapping(reinterpret_cast<uintptr_t>(__libc_stack_end), stack)) return;
  uintptr_t room = stack.End - stack.PreviousEnd;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t size = static_cast<uintptr_t>(limit.rlim_cur) / page * page;
    if (size < room) room = size;
  }
  stackLow = stack.End - room;
  stackTop = stack.End;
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
  return WalkFrameChain(reinterpret_cast<uintptr_t>(base), stackLow, stackTop, addresses, capacity,
                        stopAtStackTop);
}

}  // namespace rtl
