#pragma once
// Key events for the run-time's keyboard: from the console's input records,
// and from the bytes of a standard input that is no console.
#include <cstddef>
#include <cstdint>
#include <deque>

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

// The keys of a standard input that is a file or a pipe: each byte is the
// key that types it. CR, LF and CR LF are each one Enter; byte 0 types
// nothing. A file holds bytes, not a terminal's key sequences: an Esc byte is
// the Esc key.
class ByteKeys {
 public:
  void Feed(const uint8_t* bytes, size_t count);
  bool Empty() const { return keys_.empty(); }
  size_t Count() const { return keys_.size(); }
  // The oldest key; false when there is none.
  bool Take(KeyEventRecord& event);

 private:
  std::deque<KeyEventRecord> keys_;
  bool afterCr_ = false;
};

}  // namespace rtl
