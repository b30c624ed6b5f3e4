// Processor faults through a vectored exception handler.
#include "platform/windows/win32.h"
#include "platform/processor.h"
#include "platform/windows/console_state.h"
#include "platform/windows/fault_context.h"

#include <cstdint>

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

// The kind of a fault, or false for an exception that is no processor fault
// (a C++ exception on its way, a debugger's notice): those go on to the
// handlers that expect them. (A division whose quotient does not fit, the
// most negative number divided by -1, is an integer overflow on Windows;
// Wine reports it as a division by zero, and so does the report then.)
bool KindOfFault(DWORD code, FaultKind& kind) {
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
    case kFloatMultipleFaults:
    case kFloatMultipleTraps:
      kind = FaultKind::InvalidFloatingPointOperation;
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

DWORD WINAPI ReportOnOwnThread(void*) {
  faultHandler(caughtFault);
  return 0;  // not reached: the handler ends the process
}

LONG WINAPI OnException(EXCEPTION_POINTERS* exception) {
  FaultKind kind;
  if (!KindOfFault(exception->ExceptionRecord->ExceptionCode, kind)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  faultContext = *exception->ContextRecord;
  GetCurrentThreadStackLimits(&CaughtFaultStack.Low, &CaughtFaultStack.Top);
  CaughtFaultContext = &faultContext;
  caughtFault = ProcessorFault{
      kind,
      exception->ExceptionRecord->ExceptionAddress,
      reinterpret_cast<void*>(faultContext.Rbp),
  };
  if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
    // What is left of this stack holds no report: one thread of its own
    // makes it, and ends the process.
    HANDLE reporter = CreateThread(nullptr, kReportThreadStack, ReportOnOwnThread, nullptr,
                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (reporter != nullptr) WaitForSingleObject(reporter, INFINITE);
  }
  faultHandler(caughtFault);
  return EXCEPTION_CONTINUE_SEARCH;  // not reached: the handler ends the process
}

}  // namespace

void CatchProcessorFaults(FaultHandler handler) {
  faultHandler = handler;
  ULONG kept = kStackKeptForOverflow;
  SetThreadStackGuarantee(&kept);
  // First in line: the program's faults are reported before anything else
  // sees them.
  AddVectoredExceptionHandler(1, OnException);
}

}  // namespace rtl
