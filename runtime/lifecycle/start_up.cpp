/*
 * Brings the run-time up in one fixed sequence and remembers the caller's profile by address. Code
 * that asks for the profile before then gets the built-in default instead of a null pointer.
 */
#include "lifecycle/start_up.h"

#include "channels/plain_device.h"
#include "errors/exceptions.h"
#include "errors/processor_faults.h"
#include "errors/run_error.h"
#include "lifecycle/floating_point_control.h"
#include "lifecycle/profile.h"
#include "platform/processor.h"

namespace rtl {

namespace {

// The rules in force before start-up, as in a test that never calls it.
constexpr ProgramProfile kNoProgram = {
    .ExceptionForm = false,
    .ReportTo = ReportChannel::StdOut,
    .AddressDigits = 16,
    .CharDevice = CharDeviceRule::FileType,
    .FilenameTooLongResult = 206,
    .BackTrace = BackTraceStyle::RoutineAndFile,
    .StopAtStackTop = false,
    .StartStep = nullptr,
};

// Holds an address, not a copy, so a profile given to StartUp must outlive every later use.
const ProgramProfile* activeProfile = &kNoProgram;

}  // namespace

const ProgramProfile& ActiveProfile() {
  return *activeProfile;
}

void StartUp(const ProgramProfile& profile) {
  activeProfile = &profile;
  SetFloatingPointControl();
  IgnoreWriteSignals();
  InstallProcessorFaultHandlers();

  Handle input = GetStdHandle(StdHandleKind::Input);
  Handle output = GetStdHandle(StdHandleKind::Output);
  Handle error = GetStdHandle(StdHandleKind::Error);
  OpenPlain(Input, input, FileMode::Input);
  OpenPlain(Output, output, FileMode::Output);
  OpenPlain(ErrOutput, error, FileMode::Output);
  // Shares its handle with Output, as StdErr does with ErrOutput.
  OpenPlain(StdOut, output, FileMode::Output);
  OpenPlain(StdErr, error, FileMode::Output);
  // The program starts with a zero I/O result, whatever the opens left.
  InOutRes = 0;

  if (profile.ExceptionForm) InstallExceptionForm();
  // Runs last, so the step finds the channels opened.
  if (profile.StartStep != nullptr) profile.StartStep();
}

}  // namespace rtl
