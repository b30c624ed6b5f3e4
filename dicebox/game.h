#pragma once
// The dice game: a framed banner, the count of dice asked for, and rolls
// until the user declines another game.
#include <cstdint>

#include "short_string.h"

// The program's variables.
extern int32_t I;      // counter of the row-clearing loop
extern bool Quit;      // the program is to end
extern int64_t Dice;   // dice asked for, kept whole: 1 to 5, 0 ends
extern int32_t DiceX;  // column of the first die's frame
extern uint8_t Ch;     // first character of a yes/no answer
extern String80 Banner;

// Plays until the user asks to stop, then returns; a malformed number stops
// the program through the I/O check. Needs the screen driver behind Output
// and Input.
void PlayDiceBox();
