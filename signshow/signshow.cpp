// signshow: clears the console window, shows a two-line sign at fixed
// positions and waits for Enter.
#include "channels/text_input.h"
#include "channels/text_output.h"
#include "errors/exit_sequence.h"
#include "errors/run_error.h"
#include "screen/screen_driver.h"
#include "signshow_profile.h"
#include "start_up.h"

using namespace rtl;

namespace {

constexpr char SignTop[] = "Eat at Kiv's!";
constexpr char SignBottom[] = "Ten Million Flies Can't ALL Be Wrong!";
// Screen positions count from the column and row given to GotoXY; the second line uses the same
// column, one row down.
constexpr uint8_t SignColumn = 15;
constexpr uint8_t SignRow = 11;

}  // namespace

int main() {
  StartUp(SignShowProfile);

  ClrScr();
  GotoXY(SignColumn, SignRow);
  WriteText(Output, SignTop);
  // A failed write only leaves a pending result, and later output would then silently do nothing,
  // so a check follows each operation.
  IOCheck();
  FinishLine(Output);
  IOCheck();
  GotoXY(SignColumn, SignRow + 1);
  WriteText(Output, SignBottom);
  IOCheck();
  FinishLine(Output);
  IOCheck();

  // Returns after a line ending, or at once at end of input or a marking CtrlZ.
  EndLine(Input);
  IOCheck();

  NormalEnd();
}
