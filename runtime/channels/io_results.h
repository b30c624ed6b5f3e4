#pragma once
// The I/O results: what a failed channel operation leaves pending for the
// next I/O check, which raises it as the run-time error of the same number.
#include <cstdint>

namespace rtl {

// The pending I/O result; 0 means none. Channel operations set it, the I/O
// check (errors/run_error.h) raises it.
extern uint16_t InOutRes;

// The results the run-time sets itself.
constexpr uint16_t DiskFullResult = 101;          // a write-out did not take all bytes
constexpr uint16_t FileNotOpenResult = 103;       // a channel neither for input nor for output
constexpr uint16_t NotOpenForInputResult = 104;   // a read on an output or append channel
constexpr uint16_t NotOpenForOutputResult = 105;  // a write on an input channel
constexpr uint16_t InvalidNumberResult = 106;     // a malformed number

// What the system errors map onto besides themselves.
constexpr uint16_t AccessDeniedResult = 5;
// The system errors 19 to 31 (write protect to general failure) become the
// results 150 to 162.
constexpr uint32_t FirstDeviceError = 19;
constexpr uint32_t LastDeviceError = 31;
constexpr uint16_t DeviceErrorResultOffset = 131;

}  // namespace rtl
