#pragma once
// What sets one program's run-time apart from another's. Each program states
// its profile once, in its main file, and hands it to StartUp; nothing else
// asks "which program am I".
#include <cstdint>

namespace rtl {

enum class ReportChannel : uint8_t { StdOut, StdErr };

// When a handle counts as a character device: by its file type, or whenever
// it is one of the three standard handles.
enum class CharDeviceRule : uint8_t { FileType, StandardHandle };

// What a back-trace line names: routine, line and file; or line and the file
// as the line table records it, never a routine.
enum class BackTraceStyle : uint8_t { RoutineAndFile, FileOnly };

struct ProgramProfile {
  bool ExceptionForm;      // run-time errors become exception objects
  ReportChannel ReportTo;  // where the run-time error report goes
  uint8_t AddressDigits;   // 8 or 16 hexadecimal digits in reports
  CharDeviceRule CharDevice;
  uint16_t FilenameTooLongResult;  // the I/O result of a name that is too long
  BackTraceStyle BackTrace;
  bool StopAtStackTop;  // the frame walk also stops beyond the stack's top
  void (*StartStep)();  // the per-program start-up step, or null
};

}  // namespace rtl
