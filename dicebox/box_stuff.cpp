#include "box_stuff.h"

#include "channels/text_output.h"
#include "errors/run_error.h"
#include "screen/screen_driver.h"

using namespace rtl;

namespace {

// The frame is always centred on a line of this width, whatever the window.
constexpr int64_t CentringWidth = 80;

// Each piece is an output statement of its own, so it is on the screen at once.
void WritePiece(const ShortString<4>& piece) {
  WriteText(Output, piece.View());
  IOCheck();
  FinishWrite(Output);
  IOCheck();
}

void WriteEdge(int64_t x, int64_t y, int64_t width, const ShortString<4>& left,
               const ShortString<4>& bar, const ShortString<4>& right) {
  GotoXY(LowByte(x), LowByte(y));
  WritePiece(left);
  for (int64_t i = 3; i <= width; ++i) WritePiece(bar);
  WritePiece(right);
}

}  // namespace

void MakeBox(int32_t X, int32_t Y, int32_t Width, int32_t Height, LineRec LineChars) {
  // Wide arithmetic: only the low 8 bits of each coordinate matter, and no
  // argument may overflow on the way there. C++ division truncates toward
  // zero, so a width of 81 centres at 0, not -1.
  int64_t x = X;
  if (x < 0) x = (CentringWidth - Width) / 2;
  const int64_t y = Y;
  const int64_t width = Width;
  const int64_t height = Height;

  WriteEdge(x, y, width, LineChars.ULCorner, LineChars.HBar, LineChars.URCorner);
  WriteEdge(x, y + height - 1, width, LineChars.LLCorner, LineChars.HBar, LineChars.LRCorner);
  for (int64_t i = 1; i <= height - 2; ++i) {
    GotoXY(LowByte(x), LowByte(y + i));
    WritePiece(LineChars.VBar);
    GotoXY(LowByte(x + width - 1), LowByte(y + i));
    WritePiece(LineChars.VBar);
  }
}
