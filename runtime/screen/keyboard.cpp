// The keyboard: key events of the console turned into the bytes ReadKey
// gives, with the PC BIOS codes of extended keys and characters typed as
// decimal codes on the keypad while Alt is held.
#include "screen/keyboard.h"

#include "channels/text_input.h"
#include "console/console.h"
#include "console/virtual_keys.h"

namespace rtl {

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kShiftTabCode = 15;

constexpr uint32_t kAltHeld = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr uint32_t kCtrlHeld = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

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

// The digit of a keypad key by its scan code, or -1. The separate arrow,
// Home, End, Page and Insert keys share these scan codes and count the same.
int KeypadDigit(uint16_t scanCode) {
  // Scan codes 71 to 82: 7 8 9, keypad minus, 4 5 6, keypad plus, 1 2 3 0.
  static constexpr int8_t kDigits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};
  return scanCode >= 71 && scanCode <= 82 ? kDigits[scanCode - 71] : -1;
}

// AltGr, the right Alt of a keyboard layout that types characters with it:
// consoles report it as right Alt with left Ctrl. It types characters; it is
// not the Alt of a code typed on the keypad.
bool IsAltGr(uint32_t state) {
  return (state & RIGHT_ALT_PRESSED) != 0 && (state & LEFT_CTRL_PRESSED) != 0 &&
         (state & LEFT_ALT_PRESSED) == 0;
}

bool InRange(uint16_t s, uint16_t low, uint16_t high) {
  return s >= low && s <= high;
}

DecodedKey Extended(int code) {
  return DecodedKey{static_cast<uint8_t>(code), true};
}
DecodedKey Ordinary(int code) {
  return DecodedKey{static_cast<uint8_t>(code), false};
}

DecodedKey DecodeWithAlt(uint16_t s) {
  if (InRange(s, 2, 13)) return Extended(s + 118);
  if (s == 28) return Extended(166);
  if (s == 53) return Extended(164);
  if (InRange(s, 59, 68)) return Extended(s + 45);
  if (InRange(s, 71, 73) || s == 75 || s == 77 || InRange(s, 79, 83)) return Extended(s + 80);
  if (s == 87 || s == 88) return Extended(s + 52);
  return Extended(s);
}

DecodedKey DecodeWithCtrl(uint16_t s) {
  // Home, Up, PgUp, keypad minus, Left, keypad 5, Right, keypad plus, End,
  // Down, PgDn, Insert, Delete.
  static constexpr uint8_t kCtrlKeypad[] = {119, 141, 132, 142, 115, 143, 116,
                                            78,  117, 145, 118, 146, 147};
  if (s == 15) return Extended(148);
  if (s == 28) return Ordinary(10);
  if (s == 53) return Extended(149);
  if (s == 55) return Extended(150);
  if (InRange(s, 59, 68)) return Extended(s + 35);
  if (InRange(s, 71, 83)) return Extended(kCtrlKeypad[s - 71]);
  if (s == 87 || s == 88) return Extended(s + 50);
  return Extended(s);
}

DecodedKey DecodeWithShift(uint16_t s) {
  if (s == 28) return Ordinary(13);
  if (InRange(s, 59, 68)) return Extended(s + 25);
  if (s == 87 || s == 88) return Extended(s + 48);
  return Extended(s);
}

DecodedKey DecodeUnmodified(uint16_t s) {
  if (s == 28) return Ordinary(13);
  if (s == 87 || s == 88) return Extended(s + 46);
  return Extended(s);
}

// A key-down event of a key that is not a modifier: makes it the pending
// key, or adds its digit to a code typed with Alt. True when a key is
// pending afterwards.
bool TakeKeyDown(const KeyEventRecord& key) {
  uint32_t state = key.ControlKeyState;
  if (key.AsciiChar == 0 || (state & (ENHANCED_KEY | LEFT_ALT_PRESSED)) != 0) {
    DecodedKey decoded = DecodeScanCode(key.VirtualScanCode, state);
    ScanCode = decoded.Code;
    SpecialKey = decoded.Special;
  } else if (key.AsciiChar == kTab && (state & SHIFT_PRESSED) != 0) {
    ScanCode = kShiftTabCode;
    SpecialKey = true;
  } else {
    ScanCode = key.AsciiChar;
    SpecialKey = false;
  }
  // Only Alt's release hands over a code typed on the keypad, so a console
  // that never reported Alt going down (a terminal sends Alt as a prefix of
  // one key, and no release) starts no code: its Alt with a grey key is that
  // key.
  int digit = KeypadDigit(key.VirtualScanCode);
  if ((state & kAltHeld) != 0 && !IsAltGr(state) && AltKeyDown && digit >= 0) {
    DoingNumChars = true;
    DoingNumCode = static_cast<uint8_t>(DoingNumCode * 10 + digit);
    ScanCode = 0;
    SpecialKey = false;
    return false;
  }
  return true;
}

}  // namespace

DecodedKey DecodeScanCode(uint16_t scanCode, uint32_t controlKeyState) {
  if ((controlKeyState & kAltHeld) != 0) return DecodeWithAlt(scanCode);
  if ((controlKeyState & kCtrlHeld) != 0) return DecodeWithCtrl(scanCode);
  if ((controlKeyState & SHIFT_PRESSED) != 0) return DecodeWithShift(scanCode);
  return DecodeUnmodified(scanCode);
}

bool KeyPressed() {
  if (ScanCode != 0) return true;
  // A console that merges a held key's repeats into one record (when the
  // program reads more slowly than the key repeats) counts them in it: each
  // is a key of its own.
  while (RepeatsLeft > 0) {
    --RepeatsLeft;
    if (TakeKeyDown(RepeatedKey)) return true;
  }
  Console& console = ActiveConsole();
  uint32_t count = 0;
  while (console.GetNumberOfInputEvents(count) && count > 0) {
    InputRecord record;
    if (!console.ReadInput(record)) break;
    if (record.EventType != InputEventType::Key) continue;
    const KeyEventRecord& key = record.KeyEvent;
    if (key.VirtualKeyCode == VK_MENU) AltKeyDown = key.KeyDown;
    if (key.KeyDown) {
      if (IsModifierKey(key.VirtualKeyCode)) continue;
      if (key.RepeatCount > 1) {
        RepeatedKey = key;
        RepeatsLeft = key.RepeatCount - 1;
      }
      if (TakeKeyDown(key)) return true;
      if (RepeatsLeft > 0) return KeyPressed();
    } else if (key.VirtualKeyCode == VK_MENU && DoingNumChars && DoingNumCode != 0) {
      ScanCode = DoingNumCode;
      DoingNumChars = false;
      DoingNumCode = 0;
      return true;
    }
  }
  return false;
}

uint8_t ReadKey() {
  Console& console = ActiveConsole();
  while (!KeyPressed()) {
    // No key will ever come: waiting would never end.
    if (console.InputEnded()) return CtrlZ;
    console.Sleep(1);
  }
  if (SpecialKey) {
    SpecialKey = false;
    return 0;
  }
  uint8_t key = ScanCode;
  ScanCode = 0;
  return key;
}

}  // namespace rtl
