#pragma once
// Rectangular frames drawn on the text screen with line-drawing characters.
#include <cstdint>

#include "short_string.h"

// One string for each piece of a frame; a piece may be several characters.
struct LineRec {
  ShortString<4> ULCorner;
  ShortString<4> URCorner;
  ShortString<4> LLCorner;
  ShortString<4> LRCorner;
  ShortString<4> HBar;
  ShortString<4> VBar;
  ShortString<4> LineCross;
  ShortString<4> TDown;
  ShortString<4> TUp;
  ShortString<4> TRight;  // on a right-hand vertical line, branch to the left
  ShortString<4> TLeft;   // on a left-hand vertical line, branch to the right
};

// The double-line box-drawing characters of code page 437.
inline constexpr LineRec PCLineChars = {
    .ULCorner = "\xC9",
    .URCorner = "\xBB",
    .LLCorner = "\xC8",
    .LRCorner = "\xBC",
    .HBar = "\xCD",
    .VBar = "\xBA",
    .LineCross = "\xCE",
    .TDown = "\xCB",
    .TUp = "\xCA",
    .TRight = "\xB9",
    .TLeft = "\xCC",
};

// The frame's outline only, upper-left corner at column X, row Y (1-based);
// the inside keeps what the screen held. A negative X centres the frame on
// an 80-column line. Order of output: top edge, bottom edge, then the side
// rows from the top, each row's left bar before its right bar.
void MakeBox(int32_t X, int32_t Y, int32_t Width, int32_t Height, LineRec LineChars);

// The low 8 bits of a computed coordinate, as the cursor positioning takes it.
inline uint8_t LowByte(int64_t coordinate) {
  return static_cast<uint8_t>(coordinate & 0xFF);
}
