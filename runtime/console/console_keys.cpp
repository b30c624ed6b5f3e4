#include "console/console_keys.h"

#include "console/virtual_keys.h"

namespace rtl {

namespace {

constexpr uint8_t kEsc = 27;

constexpr uint32_t kCtrlOrAlt =
    LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED | LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

// A key that types a character: a letter, a digit, or one of the keys
// whose characters the layout decides (VK_OEM_1 to VK_OEM_8, VK_OEM_102).
bool IsCharacterKey(uint16_t virtualKey) {
  return (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z') ||
         (virtualKey >= VK_OEM_1 && virtualKey <= VK_OEM_3) ||
         (virtualKey >= VK_OEM_4 && virtualKey <= VK_OEM_8) || virtualKey == VK_OEM_102;
}

}  // namespace

bool ConsoleKeys::Take(const ConsoleKey& key, KeyEventRecord& event) {
  if (key.VirtualKeyCode == 0 && key.VirtualScanCode == 0 && key.UnicodeChar == 0) return false;
  char16_t character = key.UnicodeChar;
  if (key.KeyDown && character == 0 && IsCharacterKey(key.VirtualKeyCode) &&
      (key.ControlKeyState & kCtrlOrAlt) == 0) {
    return false;  // a dead key
  }
  uint8_t byte = 0;
  if (character < 0x80) {
    byte = static_cast<uint8_t>(character);
  } else if (!byteOf_(character, byte)) {
    return false;
  }
  event.KeyDown = key.KeyDown;
  event.RepeatCount = key.RepeatCount;
  event.VirtualKeyCode = key.VirtualKeyCode;
  event.VirtualScanCode = key.VirtualScanCode;
  event.AsciiChar = byte;
  event.ControlKeyState = key.ControlKeyState;
  if (key.VirtualKeyCode == VK_ESCAPE && byte == 0) event.AsciiChar = kEsc;
  return true;
}

}  // namespace rtl
