#pragma once
// What a terminal type's terminfo entry says about the few ECMA-48 sequences
// that not every terminal has. The core (cursor up, down, left, right and
// to a cell, erase in line and display, colours, CR, LF, BS) is taken as
// given; a sequence beyond it is used only where the entry names it in its
// standard form. The compiled entry is read straight from its file, found
// the way terminfo readers look for it; only a program that draws on a
// terminal reads it, once.
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal_abilities.h"

namespace rtl {

// The standard numbers of the string capabilities looked at.
constexpr int kTerminfoColumnAddress = 8;  // hpa
constexpr int kTerminfoRepeatChar = 121;   // rep
constexpr int kTerminfoRowAddress = 127;   // vpa

// The string capabilities of a compiled entry, by their standard number;
// an absent or cancelled one is empty. False when the bytes are no entry.
bool ParseTerminfo(std::string_view file, std::vector<std::string>& strings);

// The abilities of the terminal type `name` (the TERM variable), none when
// its entry can't be found or read.
TerminalAbilities TerminalAbilitiesOf(const char* name);

// The abilities an entry's strings name in their ECMA-48 form.
TerminalAbilities AbilitiesOfStrings(const std::vector<std::string>& strings);

}  // namespace rtl
