#pragma once
// The error state, run-time errors and the I/O check (of InOutRes, the
// channels' pending I/O result).
#include <cstdint>

#include "channels/io_results.h"

namespace rtl {

extern uint16_t ErrorCode;
extern void* ErrorAddr;  // null while no error has occurred
extern void* ErrorBase;  // frame of the routine that holds ErrorAddr

// Whether ErrorAddr is a return address (looked up one byte back) or the
// faulting instruction itself.
extern bool ErrorAddrIsReturn;

// Raises run-time error `number` at `address` in the routine whose frame is
// `frame`: in the exception form an exception object, otherwise the report
// and Halt(number).
[[noreturn]] void RunError(uint16_t number, void* address, void* frame);

// Turns a pending I/O result into a run-time error at the caller's place.
// Its own return address is the address reported, so it is never inlined.
[[gnu::noinline]] void IOCheck();

// Like RunError, for a fault at `address` itself rather than at a return
// address (a processor fault).
[[noreturn]] void RunErrorAtFault(uint16_t number, void* address, void* frame);

}  // namespace rtl
