#pragma once
// What sets one program's run-time apart from another's. Each program states
// its profile once, in its own folder, and hands it to StartUp; its fixtures
// run under that very record. Nothing else asks "which program am I".
#include <cstdint>

namespace rtl {

enum class ReportChannel : uint8_t { StdOut, StdErr };

// When a handle counts as a character device: by its file type, or whenever
// it is one of the three standard handles.
enum class CharDeviceRule : uint8_t { FileType, StandardHandle };

// What a back-trace line names: routine, line and file; or line and the file
// as the line table records it, never a routine.
enum class BackTraceStyle : uint8_t { RoutineAndFile, FileOnly };

// The values given here are one of the two sets of rules the programs run
// under: reports on standard output with 8-digit addresses, routine and file
// names; a handle is a character device by its file type.
struct ProgramProfile {
  bool ExceptionForm = false;                      // run-time errors become exception objects
  ReportChannel ReportTo = ReportChannel::StdOut;  // where the run-time error report goes
  uint8_t AddressDigits = 8;                       // 8 or 16 hexadecimal digits in reports
  CharDeviceRule CharDevice = CharDeviceRule::FileType;
  uint16_t FilenameTooLongResult = 206;  // the I/O result of a name that is too long
  BackTraceStyle BackTrace = BackTraceStyle::RoutineAndFile;
  bool StopAtStackTop = false;    // the frame walk also stops beyond the stack's top
  void (*StartStep)() = nullptr;  // the per-program start-up step, or null
};

inline constexpr ProgramProfile StdOutReports8Digits{};

// The other: reports on standard error with 16-digit addresses and file
// names as the line table records them, the frame walk bounded by the
// stack's top; every standard handle counts as a character device.
inline constexpr ProgramProfile StdErrReports16Digits = {
    .ReportTo = ReportChannel::StdErr,
    .AddressDigits = 16,
    .CharDevice = CharDeviceRule::StandardHandle,
    .FilenameTooLongResult = 3,
    .BackTrace = BackTraceStyle::FileOnly,
    .StopAtStackTop = true,
};

// The profile of the running program: the rules in force before start-up
// until start-up puts the program's own in force.
const ProgramProfile& ActiveProfile();
void UseProfile(const ProgramProfile& profile);

// Whether start-up has run: the channels are open and the profile in force.
bool ProgramStarted();

// The same rules with run-time errors in the exception form.
constexpr ProgramProfile WithExceptionForm(ProgramProfile profile) {
  profile.ExceptionForm = true;
  return profile;
}

// The same rules with another start-up step (null for none): a fixture or a
// benchmark that stands in for a program runs under its very rules.
constexpr ProgramProfile WithStartStep(ProgramProfile profile, void (*startStep)()) {
  profile.StartStep = startStep;
  return profile;
}

}  // namespace rtl
