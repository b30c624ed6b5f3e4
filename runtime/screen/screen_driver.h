#pragma once
// The screen driver: cursor-addressed output in a window of the console, and
// the device whose input is the line editor's (line_editor.h). After
// CrtStart it is the device behind Output and Input. It never sets the
// pending I/O result.
#include <cstdint>

#include "channels/text_rec.h"
#include "screen/screen_state.h"

namespace rtl {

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

// The device actions CrtOpen installs.
void CrtOpen(TextRec& t);
void CrtWrite(TextRec& t);   // transfer and flush on output: one output batch
void CrtReturn(TextRec& t);  // flush on input: nothing to do
void CrtClose(TextRec& t);

}  // namespace rtl
