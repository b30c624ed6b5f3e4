#include "screen/screen_state.h"

#include "console/console.h"

namespace rtl {

uint8_t TextAttr = 0;
int32_t WindMinX = 0;
int32_t WindMinY = 0;
int32_t WindMaxX = 0;
int32_t WindMaxY = 0;
int32_t CurrX = 0;
int32_t CurrY = 0;

uint8_t ScanCode = 0;
bool SpecialKey = false;
bool DoingNumChars = false;
uint8_t DoingNumCode = 0;
bool AltKeyDown = false;
KeyEventRecord RepeatedKey;
uint16_t RepeatsLeft = 0;

void ResetScreenState() {
  // A console that has no window to give reads as a window of one cell at
  // (1, 1) in attribute 0.
  ScreenBufferInfo info{};
  ActiveConsole().GetWindowInfo(info);
  TextAttr = static_cast<uint8_t>(info.Attributes & 0xFF);
  WindMinX = info.Window.Left + 1;
  WindMinY = info.Window.Top + 1;
  WindMaxX = info.Window.Right + 1;
  WindMaxY = info.Window.Bottom + 1;
  CurrX = info.CursorPosition.X + 1;
  CurrY = info.CursorPosition.Y + 1;

  ScanCode = 0;
  SpecialKey = false;
  DoingNumChars = false;
  DoingNumCode = 0;
  AltKeyDown = false;
  RepeatsLeft = 0;
}

}  // namespace rtl
