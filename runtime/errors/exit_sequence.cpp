#include "errors/exit_sequence.h"

#include "channels/text_output.h"
#include "console/console.h"
#include "errors/error_report.h"
#include "errors/run_error.h"
#include "platform/handles.h"
#include "platform/stack.h"

namespace rtl {

int32_t ExitCode = 0;

void Halt(int32_t code) {
  // Where the program asked to end: a failure found while flushing at a
  // normal end is reported there.
  CallSite caller = CallerOfRoutine();

  ExitCode = code;
  if (ErrorAddr != nullptr) {
    WriteReport(RunErrorReportChannel(), RunErrorReport());
  }
  for (TextRec* channel : {&Output, &ErrOutput, &StdOut, &StdErr}) {
    if (channel->Mode != FileMode::Output) continue;
    FlushText(*channel);
    // Output that could not be written out must not end as a success.
    if (InOutRes != 0 && ExitCode == 0 && ErrorAddr == nullptr) {
      uint16_t number = InOutRes;
      InOutRes = 0;
      RunError(number, caller.Address, caller.Frame);
    }
  }
  // What was drawn is shown before the end; the platform gives back what it
  // holds (a terminal's modes) on the way out.
  ShowLastFrame();
  ExitProcess(ExitCode);
}

}  // namespace rtl
