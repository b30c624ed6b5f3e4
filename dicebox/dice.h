#pragma once
// Dice on the text screen: the six face pictures and a row of thrown dice.
#include <cstdint>

#include "short_string.h"

// Indexed by face (t shows t + 1 pips), then by row from the top; a pip is
// "o", every other cell a blank.
inline constexpr ShortString<5> DiceFaces[6][3] = {
    {"     ", "  o  ", "     "}, {"o    ", "     ", "    o"}, {"    o", "  o  ", "o    "},
    {"o   o", "     ", "o   o"}, {"o   o", "  o  ", "o   o"}, {"o o o", "     ", "o o o"},
};

// Columns from one die's frame to the next: a 7-column frame and two blank
// columns.
inline constexpr int64_t DieSpacing = 9;

// Draws NumberOfDice dice from column X, row Y (the first frame's upper-left
// corner), 9 columns apart, each a 7 x 5 frame with a fresh throw inside,
// left to right. A row that would reach column 80 is cut to the dice that
// start before it.
void Roll(int32_t X, int32_t Y, int32_t NumberOfDice);
