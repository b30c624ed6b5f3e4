#include "errors/out_of_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "errors/backtrace.h"
#include "errors/exceptions.h"
#include "errors/run_error.h"
#include "platform/stack.h"
#include "profile.h"

// The program's allocations are the run-time's own, and end in run-time
// error 203 when the heap runs out. A sanitizer build keeps the sanitizer's
// allocation, which ends the program itself when memory runs out; on
// Windows the C++ library is linked into the program, and its allocation
// stays as it is.
#if defined(__SANITIZE_ADDRESS__)
#define RTL_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RTL_SANITIZER_ALLOCATOR 1
#endif
#endif
#if !defined(RTL_SANITIZER_ALLOCATOR) && !defined(_WIN32)
#define RTL_OWN_ALLOCATION 1
#endif

namespace rtl {

namespace {

constexpr uint16_t kHeapOverflow = 203;

#ifdef RTL_OWN_ALLOCATION
// Enough for a report, and for the few variables a program's modules build
// before its first statement. Untouched, it costs no memory.
constexpr size_t kReserveSize = size_t{64} * 1024;
alignas(std::max_align_t) unsigned char reserve[kReserveSize];
size_t reserveUsed = 0;

bool InReserve(const void* p) {
  return p >= reserve && p < reserve + kReserveSize;
}

void* FromReserve(size_t size) {
  constexpr size_t kAlignment = alignof(std::max_align_t);
  const size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (rounded < size || rounded > kReserveSize - reserveUsed) return nullptr;
  void* p = reserve + reserveUsed;
  reserveUsed += rounded;
  return p;
}

// Set the first time the heap runs out; from then on what the heap can't
// give comes from the reserve.
bool exhausted = false;
#endif

// The first time, when it came before start-up: where, and the callers.
bool earlyFailure = false;
void* earlyAddress = nullptr;
void* earlyFrames[MaxExceptionFrames];
int earlyFrameCount = 0;

[[noreturn]] void StopOutOfMemory(void* address, void* frame, void* const* frames, int frameCount) {
  if (ActiveProfile().ExceptionForm) {
    // No exception object can be thrown without memory, and nothing would
    // catch one: the report is made here, as the outermost handler would.
    Exception e("EOutOfMemory", "Out of memory");
    e.Address = address;
    if (frame != nullptr) {
      e.FrameCount = CallerAddresses(frame, e.Frames, MaxExceptionFrames);
    } else {
      for (int i = 0; i < frameCount; ++i) e.Frames[i] = frames[i];
      e.FrameCount = frameCount;
    }
    ReportUnhandledException(e);
  }
  RunError(kHeapOverflow, address, frame);
}

#ifdef RTL_OWN_ALLOCATION
// Between the caller and the walk: this routine and operator new.
constexpr int kAllocationFrames = 2;

[[gnu::noinline]] void* HeapExhausted(size_t size) {
  if (!exhausted) {
    exhausted = true;
    const CallSite site = ProgramCodeCaller(kAllocationFrames);
    if (ProgramStarted()) StopOutOfMemory(site.Address, site.Frame, nullptr, 0);
    earlyFailure = true;
    earlyAddress = site.Address;
    earlyFrameCount =
        site.Frame != nullptr ? CallerAddresses(site.Frame, earlyFrames, MaxExceptionFrames) : 0;
  }
  if (void* p = FromReserve(size)) return p;
  throw std::bad_alloc();
}
#endif

}  // namespace

void ReportEarlyOutOfMemory() {
  if (earlyFailure) StopOutOfMemory(earlyAddress, nullptr, earlyFrames, earlyFrameCount);
}

}  // namespace rtl

// Every allocation of the program and of the C++ library goes through these
// (the library's own array forms call them).
#ifdef RTL_OWN_ALLOCATION
void* operator new(size_t size) {
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  return rtl::HeapExhausted(size);
}

// Those who ask not to be stopped get what the heap has, or nothing.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept {
  if (!rtl::InReserve(p)) std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  operator delete(p);
}
#endif
