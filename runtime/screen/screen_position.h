#pragma once
// What an output batch and a line edit share: the current position, valid
// only while one of them runs, the switch to the driver's code page, and the
// handling of one byte at the position with the wrap check.
#include <cstdint>

#include "console/console.h"
#include "screen/screen_state.h"

namespace rtl {

// A 1-based screen-buffer column and row as the console's 0-based cell.
Coord ScreenCell(int32_t x, int32_t y);

// The console's screen buffer record. Where there is no console, it reads
// as a window of one cell at (1, 1), the cursor there and attribute 0.
ScreenBufferInfo ReadScreenBufferInfo();

// Shows bytes in the system's single-byte code page for one batch or edit;
// the returned page is the one to give back at its end.
uint32_t EnterDriverCodePage();
void LeaveDriverCodePage(uint32_t previous);

// Loads the position from the console's cursor.
void LoadPosition();
// Puts the console's cursor at the position.
void PlaceCursor();

// One byte at the position: BEL, BS, LF and CR act on the position, any
// other byte is written into the cell in TextAttr. Then the wrap check.
void HandleSingleByte(uint8_t byte);

}  // namespace rtl
