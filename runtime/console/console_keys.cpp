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

constexpr uint32_t kCtrlOrAlt =
    LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED | LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

bool IsModifierKey(uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// A key that types a character: a letter, a digit, or one of the keys
// whose characters the layout decides (VK_OEM_1 to VK_OEM_8, VK_OEM_102).
bool IsCharacterKey(uint16_t virtualKey) {
  return (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z') ||
         (virtualKey >= 0xBA && virtualKey <= 0xC0) || (virtualKey >= 0xDB && virtualKey <= 0xDF) ||
         virtualKey == 0xE2;
}

}  // namespace

char16_t ComposedCharacter(char16_t accent, char16_t letter) {
  // The letters each accent composes with, and what they give (Latin-1).
  struct Composition {
    char16_t Accent;
    const char16_t* Letters;
    const char16_t* Composed;
  };
  static constexpr Composition kCompositions[] = {
      {u'`', u"AEIOUaeiou", u"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9"},
      {u'\u00B4', u"AEIOUYaeiouy",
       u"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
      {u'\'', u"AEIOUYaeiouy",
       u"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
      {u'^', u"AEIOUaeiou", u"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB"},
      {u'~', u"ANOano", u"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5"},
      {u'\u00A8', u"AEIOUaeiouy",
       u"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
      {u'"', u"AEIOUaeiouy",
       u"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
      {u'\u00B8', u"Cc", u"\u00C7\u00E7"},
      {u'\u00B0', u"Aa", u"\u00C5\u00E5"},
  };
  if (letter == u' ') return accent;
  for (const Composition& c : kCompositions) {
    if (c.Accent != accent) continue;
    for (int i = 0; c.Letters[i] != 0; ++i) {
      if (c.Letters[i] == letter) return c.Composed[i];
    }
  }
  return letter;
}

bool ConsoleKeys::Take(const ConsoleKey& key, KeyEventRecord& event) {
  if (key.VirtualKeyCode == 0 && key.VirtualScanCode == 0 && key.UnicodeChar == 0) return false;
  char16_t character = key.UnicodeChar;
  if (key.KeyDown && !IsModifierKey(key.VirtualKeyCode)) {
    bool dead = character == 0 && (key.DeadAccent != 0 ||
                                   (IsCharacterKey(key.VirtualKeyCode) &&
                                    (key.ControlKeyState & kCtrlOrAlt) == 0));
    if (dead) {
      afterDeadKey_ = true;
      deadAccent_ = key.DeadAccent;
      return false;
    }
    if (afterDeadKey_ && character != 0 && deadAccent_ != 0) {
      character = ComposedCharacter(deadAccent_, character);
    }
    afterDeadKey_ = false;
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
