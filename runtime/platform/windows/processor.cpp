// Processor faults. A fault in the program's own code is claimed at once, by
// a vectored handler first in line; a fault that arises in system code
// passes by, since the system may be expecting it (a memory probe such as
// IsBadReadPtr catches its own), and is reported only when nothing handled
// it, by the unhandled-exception filter.
#include "platform/windows/win32.h"
#include "platform/processor.h"
#include "platform/windows/console_state.h"
#include "platform/windows/fault_context.h"

#include <cstdint>
#include <cstring>

namespace rtl {

const CONTEXT* CaughtFaultContext = nullptr;
FaultStackBounds CaughtFaultStack{0, 0};

namespace {

// SSE faults of several exceptions at once.
constexpr DWORD kFloatMultipleFaults = 0xC00002B4;
constexpr DWORD kFloatMultipleTraps = 0xC00002B5;

// Stack the system keeps for the handler once the stack has overflowed:
// enough to start the thread that makes the report.
constexpr ULONG kStackKeptForOverflow = 64 * 1024;
// The report's own thread: the report reads debug information, which takes
// far more stack than an overflowed thread has left.
constexpr SIZE_T kReportThreadStack = 1024 * 1024;

FaultHandler faultHandler = nullptr;
CONTEXT faultContext;
ProcessorFault caughtFault;

// SSE's control and status register at the fault. 32-bit Windows reports
// every SSE fault as one of the two codes above and leaves the kind to its
// status flags; the register is in the processor state's FXSAVE area.
uint32_t SseStatus(const CONTEXT& context) {
#if defined(_WIN64)
  return context.MxCsr;
#else
  constexpr size_t kMxcsrInFxsave = 24;
  uint32_t status = 0;
  std::memcpy(&status, context.ExtendedRegisters + kMxcsrInFxsave, sizeof status);
  return status;
#endif
}

// The exception an SSE fault raised: a status flag whose mask bit (seven
// places up) is clear.
FaultKind KindOfSseFault(const CONTEXT& context) {
  constexpr uint32_t kInvalid = 1, kZeroDivide = 4, kOverflow = 8, kUnderflow = 16;
  const uint32_t status = SseStatus(context);
  const uint32_t raised = status & ~(status >> 7) & 0x3F;
  if ((raised & kInvalid) != 0) return FaultKind::InvalidFloatingPointOperation;
  if ((raised & kZeroDivide) != 0) return FaultKind::FloatingPointDivisionByZero;
  if ((raised & kOverflow) != 0) return FaultKind::FloatingPointOverflow;
  if ((raised & kUnderflow) != 0) return FaultKind::FloatingPointUnderflow;
  return FaultKind::InvalidFloatingPointOperation;
}

// The kind of a fault, or false for an exception that is no processor fault
// (a C++ exception on its way, a debugger's notice): those go on to the
// handlers that expect them. (A division whose quotient does not fit, the
// most negative number divided by -1, is an integer overflow on Windows;
// Wine reports it as a division by zero, and so does the report then.)
bool KindOfFault(DWORD code, const CONTEXT& context, FaultKind& kind) {
  switch (code) {
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      kind = FaultKind::IntegerDivisionByZero;
      return true;
    case EXCEPTION_INT_OVERFLOW:
      kind = FaultKind::IntegerOverflow;
      return true;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
      kind = FaultKind::FloatingPointDivisionByZero;
      return true;
    case EXCEPTION_FLT_OVERFLOW:
      kind = FaultKind::FloatingPointOverflow;
      return true;
    case EXCEPTION_FLT_UNDERFLOW:
      kind = FaultKind::FloatingPointUnderflow;
      return true;
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_STACK_CHECK:
      kind = FaultKind::InvalidFloatingPointOperation;
      return true;
    case kFloatMultipleFaults:
    case kFloatMultipleTraps:
      kind = KindOfSseFault(context);
      return true;
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_STACK_OVERFLOW:
      kind = FaultKind::AccessViolation;
      return true;
    case EXCEPTION_PRIV_INSTRUCTION:
      kind = FaultKind::PrivilegedInstruction;
      return true;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      kind = FaultKind::IllegalInstruction;
      return true;
    default:
      return false;
  }
}

// The program's own image, where its own code lies.
bool InProgramImage(const void* address) {
  auto base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  auto at = reinterpret_cast<uintptr_t>(address);
  return at >= base && at - base < nt->OptionalHeader.SizeOfImage;
}

DWORD WINAPI ReportOnOwnThread(void*) {
  faultHandler(caughtFault);
  return 0;  // not reached: the handler ends the process
}

[[noreturn]] void ReportFault(EXCEPTION_POINTERS* exception, FaultKind kind) {
  faultContext = *exception->ContextRecord;
  GetCurrentThreadStackLimits(&CaughtFaultStack.Low, &CaughtFaultStack.Top);
  CaughtFaultContext = &faultContext;
  caughtFault = ProcessorFault{
      kind,
      exception->ExceptionRecord->ExceptionAddress,
      reinterpret_cast<void*>(FrameRegister(faultContext)),
  };
  if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
    // What is left of this stack holds no report: one thread of its own
    // makes it, and ends the process.
    HANDLE reporter = CreateThread(nullptr, kReportThreadStack, ReportOnOwnThread, nullptr,
                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (reporter != nullptr) WaitForSingleObject(reporter, INFINITE);
  }
  faultHandler(caughtFault);
  __builtin_unreachable();  // the handler ends the process
}

LONG WINAPI OnFirstChance(EXCEPTION_POINTERS* exception) {
  FaultKind kind;
  if (!KindOfFault(exception->ExceptionRecord->ExceptionCode, *exception->ContextRecord, kind) ||
      !InProgramImage(exception->ExceptionRecord->ExceptionAddress)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  ReportFault(exception, kind);
}

LPTOP_LEVEL_EXCEPTION_FILTER filterBefore = nullptr;

// Nothing handled it: a fault anywhere ends the program with its report;
// any other exception goes where it went before.
LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* exception) {
  FaultKind kind;
  if (KindOfFault(exception->ExceptionRecord->ExceptionCode, *exception->ContextRecord, kind))
    ReportFault(exception, kind);
  // The system ends the process after this: the console comes back first.
  GiveConsoleBack();
  return filterBefore != nullptr ? filterBefore(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void CatchProcessorFaults(FaultHandler handler) {
  faultHandler = handler;
  ULONG kept = kStackKeptForOverflow;
  SetThreadStackGuarantee(&kept);
  // First in line: the program's own faults are reported before any handler
  // of the system's can take them for its own.
  AddVectoredExceptionHandler(1, OnFirstChance);
  filterBefore = SetUnhandledExceptionFilter(OnUnhandled);
}

}  // namespace rtl
