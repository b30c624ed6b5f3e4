#include "errors/processor_faults.h"

#include <cstdint>

#include "errors/exceptions.h"
#include "errors/floating_point_control.h"
#include "errors/run_error.h"
#include "platform/handles.h"
#include "platform/processor.h"
#include "profile.h"

namespace rtl {

namespace {

// Run-time error numbers of the faults.
constexpr uint16_t kDivisionByZero = 200;
constexpr uint16_t kFloatingPointOverflow = 205;
constexpr uint16_t kFloatingPointUnderflow = 206;
constexpr uint16_t kInvalidFloatingPointOperation = 207;
constexpr uint16_t kArithmeticOverflow = 215;
constexpr uint16_t kAccessViolation = 216;
constexpr uint16_t kPrivilegedInstruction = 218;

uint16_t RunErrorOfFault(FaultKind kind) {
  switch (kind) {
    case FaultKind::IntegerDivisionByZero:
    case FaultKind::FloatingPointDivisionByZero:
      return kDivisionByZero;
    case FaultKind::FloatingPointOverflow:
      return kFloatingPointOverflow;
    case FaultKind::FloatingPointUnderflow:
      return kFloatingPointUnderflow;
    case FaultKind::IntegerOverflow:
      return kArithmeticOverflow;
    case FaultKind::AccessViolation:
      return kAccessViolation;
    case FaultKind::PrivilegedInstruction:
      return kPrivilegedInstruction;
    case FaultKind::InvalidFloatingPointOperation:
    case FaultKind::IllegalInstruction:
      break;
  }
  return kInvalidFloatingPointOperation;
}

volatile bool inFault = false;

void OnFault(const ProcessorFault& fault) {
  uint16_t number = RunErrorOfFault(fault.Kind);
  // A fault while reporting a fault: end at once.
  if (inFault) ExitProcess(number);
  inFault = true;
  // The floating-point state still holds the exception that faulted; clear
  // it so the report's own work can go on.
  SetFloatingPointControl();
  if (ActiveProfile().ExceptionForm) {
    // A fault handler cannot unwind into the program: report the exception
    // as the outermost handler would.
    Exception* e = nullptr;
    try {
      RaiseRunError(number, fault.Address, fault.Frame, false);
    } catch (Exception* raised) {
      e = raised;
    }
    ReportUnhandledException(*e);
  }
  RunErrorAtFault(number, fault.Address, fault.Frame);
}

}  // namespace

void InstallProcessorFaultHandlers() {
  CatchProcessorFaults(OnFault);
}

}  // namespace rtl
