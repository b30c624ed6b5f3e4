// The stack walk of 64-bit programs, over the unwind tables every Win64
// routine has: unwinding one routine gives its caller's instruction, stack
// pointer and registers.
// The frame pointer's chain can't serve: Win64 prologues do not point the
// frame register at the caller's saved one. A routine's frame, as the walk
// takes it, is still its frame register (the program is built with frame
// pointers), so the frame a routine's own frame address names is found by
// unwinding until that register holds it.
#include "platform/windows/win32.h"
#include "platform/stack.h"
#include "platform/windows/fault_context.h"

#include <cstdint>

namespace rtl {

namespace {

bool Inside(const FaultStackBounds& stack, uintptr_t address, size_t size) {
  return address >= stack.Low && address <= stack.Top - size;
}

// A routine without an unwind entry keeps its return address on top of the
// stack (a leaf routine), or under two saved registers: the compiler's stack
// probe, where a stack that overflows faults, saves them first.
constexpr int kWordsAboveLeafReturn = 2;

// Code of a loaded image: where a return address points.
bool IsImageCode(DWORD64 address) {
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0) {
    return false;
  }
  constexpr DWORD kExecutable =
      PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return region.State == MEM_COMMIT && region.Type == MEM_IMAGE &&
         (region.Protect & kExecutable) != 0;
}

// The return address is the first word from the top that points into code;
// the saved registers above it are no callers.
bool UnwindRoutineWithoutEntry(CONTEXT& context, const FaultStackBounds& stack) {
  for (int word = 0; word < kWordsAboveLeafReturn; ++word) {
    if (!Inside(stack, context.Rsp, sizeof(DWORD64))) return false;
    if (IsImageCode(*reinterpret_cast<const DWORD64*>(context.Rsp))) break;
    context.Rsp += sizeof(DWORD64);
  }
  if (!Inside(stack, context.Rsp, sizeof(DWORD64))) return false;
  context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
  context.Rsp += sizeof(DWORD64);
  return true;
}

// `context` becomes its caller's; false where that can't be known without
// reading outside the stack.
bool UnwindOnce(CONTEXT& context, const FaultStackBounds& stack) {
  if (!Inside(stack, context.Rsp, sizeof(DWORD64))) return false;
  DWORD64 imageBase = 0;
  PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
  if (function == nullptr) return UnwindRoutineWithoutEntry(context, stack);
  void* handlerData = nullptr;
  DWORD64 establisherFrame = 0;
  RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData,
                   &establisherFrame, nullptr);
  return true;
}

// The processor state of the routine whose frame is `frame`: the fault's
// own when a fault is reported, else found by unwinding from here. Routines
// without a frame register of their own (the system's leaf routines) keep
// their caller's: of the routines that hold `frame`, the outermost is the one.
bool StateOfFrame(uintptr_t frame, CONTEXT& context, const FaultStackBounds& stack) {
  if (CaughtFaultContext != nullptr && CaughtFaultContext->Rbp == frame) {
    context = *CaughtFaultContext;
    return true;
  }
  RtlCaptureContext(&context);
  bool found = false;
  while (Inside(stack, context.Rsp, sizeof(DWORD64))) {
    if (context.Rbp == frame) found = true;
    CONTEXT caller = context;
    if (!UnwindOnce(caller, stack) || caller.Rip == 0 || caller.Rsp <= context.Rsp) break;
    if (found && caller.Rbp != frame) break;
    context = caller;
  }
  return found;
}

}  // namespace

CallSite CallerOfRoutine() {
  FaultStackBounds stack = WalkedStack();
  CONTEXT context;
  RtlCaptureContext(&context);
  // Here, then the routine that called us, then its caller.
  if (!UnwindOnce(context, stack) || !UnwindOnce(context, stack)) return CallSite{nullptr, nullptr};
  return CallSite{reinterpret_cast<void*>(context.Rip), reinterpret_cast<void*>(context.Rbp)};
}

int WalkStack(void* base, void** addresses, int capacity, bool stopAtStackTop) {
  FaultStackBounds stack = WalkedStack();
  CONTEXT context;
  if (!StateOfFrame(reinterpret_cast<uintptr_t>(base), context, stack)) return 0;
  int count = 0;
  while (count < capacity) {
    CONTEXT caller = context;
    if (!UnwindOnce(caller, stack) || caller.Rip == 0) break;
    addresses[count++] = reinterpret_cast<void*>(caller.Rip);
    // Callers lie farther out on the stack the farther out they are;
    // anything else is not a frame of this chain.
    if (caller.Rsp <= context.Rsp) break;
    if (stopAtStackTop && caller.Rsp >= stack.Top) break;
    context = caller;
  }
  return count;
}

// The C++ library is linked into the program here, so the program's code
// can't be told from the library's by its address.
CallSite ProgramCodeCaller(int) {
  return CallSite{nullptr, nullptr};
}

}  // namespace rtl
