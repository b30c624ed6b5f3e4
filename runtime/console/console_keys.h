#pragma once
// Key events for the run-time's keyboard from the console's input records
// (the bytes of a standard input that is no console: byte_keys.h).
#include <cstdint>

#include "console/console.h"

namespace rtl {

// A key record as the console reported it, its character in Unicode: the
// console's input code page, which may be one no single byte can stand for
// (65001), plays no part.
struct ConsoleKey {
  bool KeyDown;
  uint16_t RepeatCount;
  uint16_t VirtualKeyCode;
  uint16_t VirtualScanCode;
  char16_t UnicodeChar;
  uint32_t ControlKeyState;
};

// The byte of a typed character in the code page the screen driver works
// in; false when that code page has no byte for it.
using DriverByteOf = bool (*)(char16_t character, uint8_t& byte);

// The key events a Windows console's records make, each character as the
// driver's byte.
// - A dead key (a character key going down with character 0, Ctrl and Alt
//   not held) types nothing itself: the console gives the character it
//   composes with the next key in that key's record.
// - Wine's console, on a terminal, reports two things differently, and both
//   are put right here: a lone Esc comes with character 0, where Windows
//   gives 27 (the line editor would see an extended key); and a key sent in
//   an encoding Wine does not know (Home and End as ESC[1~ and ESC[4~) comes
//   with no virtual key, scan code or character. That is no key.
class ConsoleKeys {
 public:
  explicit ConsoleKeys(DriverByteOf byteOf) : byteOf_(byteOf) {}
  // The event `key` makes; false when it makes none (no key, a dead key, a
  // character the driver's code page lacks).
  bool Take(const ConsoleKey& key, KeyEventRecord& event);

 private:
  DriverByteOf byteOf_;
};

}  // namespace rtl
