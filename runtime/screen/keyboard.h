#pragma once
// The keyboard of the screen driver: the console's key events as the bytes
// ReadKey gives, extended keys as 0 and then their code.
#include <cstdint>

#include "screen/screen_state.h"

namespace rtl {

// KeyPressed takes the console's events until one makes a key;
// ReadKey waits for a key and gives an extended key as 0 and then its code.
// Once the console's input has ended and no key is pending, ReadKey gives
// CtrlZ at once instead of waiting for ever.
bool KeyPressed();
uint8_t ReadKey();

// A scan code decoded under the modifier state of its key event.
struct DecodedKey {
  uint8_t Code;
  bool Special;  // false where the key counts as an ordinary character
};
DecodedKey DecodeScanCode(uint16_t scanCode, uint32_t controlKeyState);

}  // namespace rtl
