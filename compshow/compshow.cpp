// compshow: one Comp value in four field layouts, then a wait for Enter.
#include <cstdint>

#include "channels/text_input.h"
#include "channels/text_output.h"
#include "errors/exit_sequence.h"
#include "errors/run_error.h"
#include "international.h"
#include "profile.h"
#include "real_to_text.h"
#include "start_up.h"

using namespace rtl;

namespace {

// A 64-bit integer that the real-number formatting treats as a real kind.
using Comp = int64_t;

Comp TestComp;

// Run-time errors become exceptions, reported on standard output. The
// regional settings are read at start as in moneyshow; none of this
// program's output depends on them.
constexpr ProgramProfile CompShowProfile =
    WithStartStep(WithExceptionForm(StdOutReports8Digits), InitInternational);

}  // namespace

int main() {
  StartUp(CompShowProfile);

  TestComp = 17284;

  WriteRealField(RealComp, -1, NoWidth, static_cast<long double>(TestComp), Output);
  IOCheck();
  FinishLine(Output);
  IOCheck();

  WriteRealField(RealComp, -1, 7, static_cast<long double>(TestComp), Output);
  IOCheck();
  FinishLine(Output);
  IOCheck();

  WriteRealField(RealComp, 2, 7, static_cast<long double>(TestComp), Output);
  IOCheck();
  FinishLine(Output);
  IOCheck();

  WriteRealField(RealComp, 0, 7, static_cast<long double>(TestComp), Output);
  IOCheck();
  FinishLine(Output);
  IOCheck();

  EndLine(Input);
  IOCheck();

  NormalEnd();
}
