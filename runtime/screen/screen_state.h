#pragma once
// The screen driver's and the keyboard's state, by the names the system
// gives it, and the one function that sets its start values: start-up, and
// every test fixture and fuzz target through CrtStart.
#include <cstdint>

#include "console/console.h"

namespace rtl {

// The attribute every cell the driver writes, fills or scrolls in gets; taken
// from the console at start.
extern uint8_t TextAttr;

// The window, 1-based screen-buffer columns and rows, inclusive; set once at
// start to the part of the screen buffer the console shows.
extern int32_t WindMinX;
extern int32_t WindMinY;
extern int32_t WindMaxX;
extern int32_t WindMaxY;

// 1-based screen-buffer column and row of the next cell to write; valid
// only while an output batch or a line edit runs (screen_position.h).
extern int32_t CurrX;
extern int32_t CurrY;

// Keyboard state, shared by KeyPressed and ReadKey.
extern uint8_t ScanCode;            // the pending key, 0 when none is pending
extern bool SpecialKey;             // the pending key is an extended key's code
extern bool DoingNumChars;          // a code is being typed on the keypad with Alt
extern uint8_t DoingNumCode;        // the code typed so far
extern bool AltKeyDown;             // the console reported an Alt key going down, not yet up
extern KeyEventRecord RepeatedKey;  // a key-down record whose repeats are still to come
extern uint16_t RepeatsLeft;        // how many

// Every field at its start value: the window, attribute and cursor the
// active console shows now, and no key pending or being typed.
void ResetScreenState();

}  // namespace rtl
