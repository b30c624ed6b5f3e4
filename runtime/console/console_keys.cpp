#include "console/console_keys.h"

#include "console/virtual_keys.h"

namespace rtl {

namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEsc = 27;

// Scan codes of the PC keyboard for the keys a byte can stand for.
constexpr uint16_t kEscScan = 1;
constexpr uint16_t kBackspaceScan = 14;
constexpr uint16_t kTabScan = 15;
constexpr uint16_t kEnterScan = 28;

KeyEventRecord KeyDown(uint16_t virtualKey, uint16_t scanCode, uint8_t ch) {
  KeyEventRecord e;
  e.KeyDown = true;
  e.VirtualKeyCode = virtualKey;
  e.VirtualScanCode = scanCode;
  e.AsciiChar = ch;
  return e;
}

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

void ByteKeys::Feed(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    bool sameEnter = afterCr_ && b == kLf;
    afterCr_ = b == kCr;
    if (sameEnter) continue;
    switch (b) {
      case 0:
        break;
      case kCr:
      case kLf:
        keys_.push_back(KeyDown(VK_RETURN, kEnterScan, kCr));
        break;
      case kBackspace:
        keys_.push_back(KeyDown(VK_BACK, kBackspaceScan, kBackspace));
        break;
      case kTab:
        keys_.push_back(KeyDown(VK_TAB, kTabScan, kTab));
        break;
      case kEsc:
        keys_.push_back(KeyDown(VK_ESCAPE, kEscScan, kEsc));
        break;
      default:
        // A character no key names: no virtual key, no scan code.
        keys_.push_back(KeyDown(0, 0, b));
        break;
    }
  }
}

bool ByteKeys::Take(KeyEventRecord& event) {
  if (keys_.empty()) return false;
  event = keys_.front();
  keys_.pop_front();
  return true;
}

}  // namespace rtl
