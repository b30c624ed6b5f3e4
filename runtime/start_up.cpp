/*
 * Brings the runtime up in a fixed order: profile, processor and signal settings, the five
 * standard channels, then the optional steps the profile selects.
 */
#include "start_up.h"

#include "channels/plain_device.h"
#include "errors/exceptions.h"
#include "errors/floating_point_control.h"
#include "errors/out_of_memory.h"
#include "errors/processor_faults.h"
#include "errors/run_error.h"
#include "platform/processor.h"

namespace rtl {

void StartUp(const ProgramProfile& profile) {
  UseProfile(profile);
  SetFloatingPointControl();
  IgnoreWriteSignals();
  InstallProcessorFaultHandlers();

  Handle input = GetStdHandle(StdHandleKind::Input);
  Handle output = GetStdHandle(StdHandleKind::Output);
  Handle error = GetStdHandle(StdHandleKind::Error);
  OpenPlain(Input, input, FileMode::Input);
  OpenPlain(Output, output, FileMode::Output);
  OpenPlain(ErrOutput, error, FileMode::Output);
  // Shares the handle of Output, as StdErr shares that of ErrOutput, through a channel record of
  // its own.
  OpenPlain(StdOut, output, FileMode::Output);
  OpenPlain(StdErr, error, FileMode::Output);
  // The program starts with no I/O error pending, whatever the opens left here.
  InOutRes = 0;

  if (profile.ExceptionForm) InstallExceptionForm();
  ReportEarlyOutOfMemory();
  if (profile.StartStep != nullptr) profile.StartStep();
}

}  // namespace rtl
