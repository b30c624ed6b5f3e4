// The screen driver's start and output: the window, ClrScr, GotoXY, ClrEol,
// the output batch with its wrap check and scrolling, and the device actions.
// No result of a console operation is checked: a console that fails shows
// nothing and the program goes on.
#include "platform/console.h"
#include "platform/handles.h"
#include "run_error.h"
#include "screen_driver.h"
#include "screen_position.h"

namespace rtl {

uint8_t TextAttr = 0;
int32_t WindMinX = 0;
int32_t WindMinY = 0;
int32_t WindMaxX = 0;
int32_t WindMaxY = 0;

int32_t CurrX = 0;
int32_t CurrY = 0;

namespace {

constexpr uint8_t kBel = 7;
constexpr uint8_t kBs = 8;
constexpr uint8_t kLf = 10;
constexpr uint8_t kCr = 13;
constexpr uint8_t kBlank = 32;

int32_t WindowWidth() {
  return WindMaxX - WindMinX + 1;
}
int32_t WindowHeight() {
  return WindMaxY - WindMinY + 1;
}

// A 1-based screen-buffer column and row as the console's 0-based cell.
Coord Cell(int32_t x, int32_t y) {
  return Coord{static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1)};
}

// A record cleared beforehand: where there is no console, it reads as a
// window of one cell at (1, 1), the cursor there and attribute 0.
ScreenBufferInfo ReadScreenBufferInfo() {
  ScreenBufferInfo info{};
  ActiveConsole().GetScreenBufferInfo(info);
  return info;
}

// Scrolls the window's content up by one row; the new bottom row is blank in
// TextAttr and nothing outside the window changes.
void RemoveLine() {
  SmallRect window{static_cast<int16_t>(WindMinX - 1), static_cast<int16_t>(WindMinY - 1),
                   static_cast<int16_t>(WindMaxX - 1), static_cast<int16_t>(WindMaxY - 1)};
  SmallRect below = window;
  below.Top = static_cast<int16_t>(window.Top + 1);
  ActiveConsole().ScrollBuffer(below, window, Coord{window.Left, window.Top}, kBlank, TextAttr);
}

void WrapCheck() {
  if (CurrX > WindMaxX) {
    CurrX = WindMinX;
    ++CurrY;
  }
  while (CurrY > WindMaxY) {
    RemoveLine();
    --CurrY;
  }
}

void OpenChannel(TextRec& t, FileMode mode) {
  t.Mode = mode;
  t.BufPos = 0;
  t.BufEnd = 0;
  t.OpenFunc(t);
}

}  // namespace

uint32_t EnterDriverCodePage() {
  Console& console = ActiveConsole();
  uint32_t previous = console.GetOutputCP();
  console.SetOutputCP(console.GetACP());
  return previous;
}

void LeaveDriverCodePage(uint32_t previous) {
  ActiveConsole().SetOutputCP(previous);
}

void LoadPosition() {
  ScreenBufferInfo info = ReadScreenBufferInfo();
  CurrX = info.CursorPosition.X + 1;
  CurrY = info.CursorPosition.Y + 1;
}

void PlaceCursor() {
  ActiveConsole().SetCursorPosition(Cell(CurrX, CurrY));
}

void HandleSingleByte(uint8_t byte) {
  switch (byte) {
    case kBel:  // no sound
      break;
    case kBs:  // nothing is erased
      if (CurrX > WindMinX) --CurrX;
      break;
    case kLf:  // the column stays
      ++CurrY;
      break;
    case kCr:
      CurrX = WindMinX;
      break;
    default:
      ActiveConsole().WriteCharacter(byte, Cell(CurrX, CurrY));
      ActiveConsole().WriteAttribute(TextAttr, Cell(CurrX, CurrY));
      ++CurrX;
      break;
  }
  WrapCheck();
}

void ClrScr() {
  Console& console = ActiveConsole();
  uint32_t width = static_cast<uint32_t>(WindowWidth());
  for (int32_t y = WindMinY; y <= WindMaxY; ++y) {
    console.FillAttribute(TextAttr, width, Cell(WindMinX, y));
    console.FillCharacter(kBlank, width, Cell(WindMinX, y));
  }
  GotoXY(1, 1);
}

void GotoXY(uint8_t x, uint8_t y) {
  if (x != 0 && x <= WindowWidth() && y != 0 && y <= WindowHeight()) {
    ActiveConsole().SetCursorPosition(Cell(WindMinX + x - 1, WindMinY + y - 1));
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
    console.FillCharacter(kBlank, static_cast<uint32_t>(count), Cell(x, y));
    console.FillAttribute(TextAttr, static_cast<uint32_t>(count), Cell(x, y));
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
  ScreenBufferInfo info{};
  ActiveConsole().GetWindowInfo(info);
  TextAttr = static_cast<uint8_t>(info.Attributes & 0xFF);
  WindMinX = info.Window.Left + 1;
  WindMinY = info.Window.Top + 1;
  WindMaxX = info.Window.Right + 1;
  WindMaxY = info.Window.Bottom + 1;

  DoingNumChars = false;
  DoingNumCode = 0;
  AltKeyDown = false;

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
