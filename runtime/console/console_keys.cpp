#include "console/console_keys.h"

#include "console/virtual_keys.h"

namespace rtl {

namespace {

constexpr uint8_t kEsc = 27;

}  // namespace

bool KeyEventFromConsole(const ConsoleKey& key, KeyEventRecord& event) {
  if (key.VirtualKeyCode == 0 && key.VirtualScanCode == 0 && key.AsciiChar == 0) return false;
  event.KeyDown = key.KeyDown;
  event.RepeatCount = key.RepeatCount;
  event.VirtualKeyCode = key.VirtualKeyCode;
  event.VirtualScanCode = key.VirtualScanCode;
  event.AsciiChar = key.AsciiChar;
  event.ControlKeyState = key.ControlKeyState;
  if (key.VirtualKeyCode == VK_ESCAPE && key.AsciiChar == 0) event.AsciiChar = kEsc;
  return true;
}

}  // namespace rtl
