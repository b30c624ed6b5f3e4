/*
 * Turns a failure into a thrown exception or, in the other profile form, into recorded error state
 * that Halt reads for its report, so the state is filled first.
 */
#include "errors/run_error.h"

#include "errors/exceptions.h"
#include "errors/exit_sequence.h"
#include "platform/stack.h"
#include "profile.h"

namespace rtl {

uint16_t ErrorCode = 0;
void* ErrorAddr = nullptr;
void* ErrorBase = nullptr;
bool ErrorAddrIsReturn = true;

namespace {

[[noreturn]] void RaiseOrReport(uint16_t number, void* address, void* frame, bool isReturn) {
  // Does not return, so ErrorAddr stays null and Halt adds no second report.
  if (ActiveProfile().ExceptionForm) RaiseRunError(number, address, frame, isReturn);
  ErrorCode = number;
  ErrorAddr = address;
  ErrorBase = frame;
  ErrorAddrIsReturn = isReturn;
  Halt(number);
}

}  // namespace

void RunError(uint16_t number, void* address, void* frame) {
  RaiseOrReport(number, address, frame, true);
}

void RunErrorAtFault(uint16_t number, void* address, void* frame) {
  RaiseOrReport(number, address, frame, false);
}

void IOCheck() {
  if (InOutRes == 0) return;
  uint16_t number = InOutRes;
  // Left set, it would make WriteReport skip both flushing Output first and falling back to
  // StdErr.
  InOutRes = 0;
  CallSite caller = CallerOfRoutine();
  RunError(number, caller.Address, caller.Frame);
}

}  // namespace rtl
