/*
 * Draws a row of framed dice from left to right, each frame going up through MakeBox before a
 * fresh throw is written inside it.
 */
#include "dice.h"

#include "box_stuff.h"
#include "channels/text_output.h"
#include "errors/run_error.h"
#include "random.h"
#include "screen/screen_driver.h"

using namespace rtl;

namespace {

constexpr int64_t LineWidth = 80;
constexpr int32_t DieWidth = 7;
constexpr int32_t DieHeight = 5;
constexpr int32_t Faces = 6;

}  // namespace

void Roll(int32_t X, int32_t Y, int32_t NumberOfDice) {
  int64_t count = NumberOfDice;
  // The blank columns after the last die count too: 5 dice from column 40 give 45 + 40 = 85, so
  // (80 - 40) / 9 = 4 are drawn.
  if (count * DieSpacing + X >= LineWidth) count = (LineWidth - X) / DieSpacing;

  for (int64_t i = 1; i <= count; ++i) {
    const int64_t XOffset = (i - 1) * DieSpacing;
    MakeBox(static_cast<int32_t>(X + XOffset), Y, DieWidth, DieHeight, PCLineChars);
    const int32_t Throw = Random(Faces);
    // The three rows fill the whole inside, so a new throw hides the old one.
    for (int64_t j = 0; j <= 2; ++j) {
      GotoXY(LowByte(X + 1 + XOffset), LowByte(int64_t{Y} + 1 + j));
      WriteText(Output, DiceFaces[Throw][j].View());
      IOCheck();
      FinishWrite(Output);
      IOCheck();
    }
  }
}
