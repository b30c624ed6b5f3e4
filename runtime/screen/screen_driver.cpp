// The screen driver's start and output: the window, ClrScr, GotoXY, ClrEol,
// the output batch, and the device actions.
// No result of a console operation is checked: a console that fails shows
// nothing and the program goes on.
#include "screen/screen_driver.h"

#include "console/console.h"
#include "errors/run_error.h"
#include "platform/handles.h"
#include "screen/keyboard.h"
#include "screen/line_editor.h"
#include "screen/screen_position.h"

namespace rtl {

namespace {

constexpr uint8_t kBlank = 32;

int32_t WindowWidth() {
  return WindMaxX - WindMinX + 1;
}
int32_t WindowHeight() {
  return WindMaxY - WindMinY + 1;
}

void OpenChannel(TextRec& t, FileMode mode) {
  t.Mode = mode;
  t.BufPos = 0;
  t.BufEnd = 0;
  t.OpenFunc(t);
}

}  // namespace

void ClrScr() {
  Console& console = ActiveConsole();
  uint32_t width = static_cast<uint32_t>(WindowWidth());
  for (int32_t y = WindMinY; y <= WindMaxY; ++y) {
    console.FillAttribute(TextAttr, width, ScreenCell(WindMinX, y));
    console.FillCharacter(kBlank, width, ScreenCell(WindMinX, y));
  }
  GotoXY(1, 1);
}

void GotoXY(uint8_t x, uint8_t y) {
  if (x != 0 && x <= WindowWidth() && y != 0 && y <= WindowHeight()) {
    ActiveConsole().SetCursorPosition(ScreenCell(WindMinX + x - 1, WindMinY + y - 1));
  }
  ActiveConsole().Flush();
}

void ClrEol() {
  Console& console = ActiveConsole();
  ScreenBufferInfo info = ReadScreenBufferInfo();
  int32_t x = info.CursorPosition.X + 1;
  int32_t y = info.CursorPosition.Y + 1;
  // A cursor right of the window (left there by writes that did not pass
  // through the driver) has nothing to clear; a negative count must not
  // become a fill to the end of the screen buffer.
  int32_t count = WindMaxX - x + 1;
  if (count > 0) {
    console.FillCharacter(kBlank, static_cast<uint32_t>(count), ScreenCell(x, y));
    console.FillAttribute(TextAttr, static_cast<uint32_t>(count), ScreenCell(x, y));
  }
  console.Flush();
}

void CrtWrite(TextRec& t) {
  uint32_t previousCodePage = EnterDriverCodePage();
  LoadPosition();
  // Each byte goes into its own cell with the wrap check after it, so bytes
  // between the control bytes need no separate run.
  for (uint32_t i = 0; i < t.BufPos; ++i) HandleSingleByte(t.Buffer[i]);
  PlaceCursor();
  LeaveDriverCodePage(previousCodePage);
  t.BufPos = 0;
  ActiveConsole().Flush();
}

void CrtReturn(TextRec&) {}

void CrtClose(TextRec& t) {
  t.Mode = FileMode::Closed;
}

void CrtOpen(TextRec& t) {
  if (t.Mode == FileMode::Output) {
    t.InOutFunc = CrtWrite;
    t.FlushFunc = CrtWrite;
  } else {
    t.Mode = FileMode::Input;
    t.InOutFunc = CrtRead;
    t.FlushFunc = CrtReturn;
  }
  t.CloseFunc = CrtClose;
}

void AssignCrt(TextRec& t) {
  t = TextRec{};
  t.OpenFunc = CrtOpen;
}

void CrtStart() {
  ResetScreenState();

  // Nothing has passed through the plain records yet, so they are simply
  // replaced.
  AssignCrt(Output);
  OpenChannel(Output, FileMode::Output);
  IOCheck();
  Output.Handle = GetStdHandle(StdHandleKind::Output);

  AssignCrt(Input);
  OpenChannel(Input, FileMode::Input);
  IOCheck();
  Input.Handle = GetStdHandle(StdHandleKind::Input);
}

}  // namespace rtl
