// The position an output batch and a line edit write at: the byte handling,
// the wrap check and the scroll of the window.
#include "screen/screen_position.h"

#include "console/console.h"
#include "screen/screen_driver.h"

namespace rtl {

namespace {

constexpr uint8_t kBel = 7;
constexpr uint8_t kBs = 8;
constexpr uint8_t kLf = 10;
constexpr uint8_t kCr = 13;
constexpr uint8_t kBlank = 32;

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

}  // namespace

Coord ScreenCell(int32_t x, int32_t y) {
  return Coord{static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1)};
}

// A record cleared beforehand, for the console that has none to give.
ScreenBufferInfo ReadScreenBufferInfo() {
  ScreenBufferInfo info{};
  ActiveConsole().GetScreenBufferInfo(info);
  return info;
}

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
  ActiveConsole().SetCursorPosition(ScreenCell(CurrX, CurrY));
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
      ActiveConsole().WriteCharacter(byte, ScreenCell(CurrX, CurrY));
      ActiveConsole().WriteAttribute(TextAttr, ScreenCell(CurrX, CurrY));
      ++CurrX;
      break;
  }
  WrapCheck();
}

}  // namespace rtl
