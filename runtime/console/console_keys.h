#pragma once
// Key events for the run-time's keyboard from the console's input records
// (the bytes of a standard input that is no console: byte_keys.h).
#include <cstdint>

#include "console/console.h"

namespace rtl {

// A key record as the console reported it.
struct ConsoleKey {
  bool KeyDown;
  uint16_t RepeatCount;
  uint16_t VirtualKeyCode;
  uint16_t VirtualScanCode;
  uint8_t AsciiChar;
  uint32_t ControlKeyState;
};

// The key event a Windows console reports for `key`. Wine's console, on a
// terminal, reports two things differently, and both are put right here: a
// lone Esc comes with character 0, where Windows gives 27 (the line editor
// would see an extended key); and a key sent in an encoding Wine does not
// know (Home and End as ESC[1~ and ESC[4~) comes with no virtual key, scan
// code or character. That is no key: false, and the event is not one.
bool KeyEventFromConsole(const ConsoleKey& key, KeyEventRecord& event);

}  // namespace rtl
