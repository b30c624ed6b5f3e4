#pragma once
// The screen driver: cursor-addressed output in a window of the console and
// line input through a small line editor. After CrtStart it is the device
// behind Output and Input. It never sets the pending I/O result.
#include <cstdint>

#include "text_rec.h"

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

// Clears the window in TextAttr and puts the cursor at window cell (1, 1).
void ClrScr();
// Puts the cursor at window cell (x, y); a cell outside the window is ignored.
void GotoXY(uint8_t x, uint8_t y);
// Clears from the cursor to the window's right edge; the cursor stays.
void ClrEol();

// Prepares a channel for the driver: a fresh record whose open action is
// CrtOpen.
void AssignCrt(TextRec& t);

// The driver's start, a start-up step: reads the console's window and
// attribute, then attaches Output and Input to the driver.
void CrtStart();

// The keyboard. KeyPressed takes the console's events until one makes a key;
// ReadKey waits for a key and gives an extended key as 0 and then its code.
// Once the console's input has ended and no key is pending, ReadKey gives
// CtrlZ at once instead of waiting for ever.
bool KeyPressed();
uint8_t ReadKey();

// The device actions CrtOpen installs.
void CrtOpen(TextRec& t);
void CrtWrite(TextRec& t);   // transfer and flush on output: one output batch
void CrtRead(TextRec& t);    // transfer on input: one line through the editor
void CrtReturn(TextRec& t);  // flush on input: nothing to do
void CrtClose(TextRec& t);

// Keyboard state, shared by KeyPressed and ReadKey.
extern uint8_t ScanCode;      // the pending key, 0 when none is pending
extern bool SpecialKey;       // the pending key is an extended key's code
extern bool DoingNumChars;    // a code is being typed on the keypad with Alt
extern uint8_t DoingNumCode;  // the code typed so far
extern bool AltKeyDown;       // the console reported an Alt key going down, not yet up

// A scan code decoded under the modifier state of its key event.
struct DecodedKey {
  uint8_t Code;
  bool Special;  // false where the key counts as an ordinary character
};
DecodedKey DecodeScanCode(uint16_t scanCode, uint32_t controlKeyState);

}  // namespace rtl
