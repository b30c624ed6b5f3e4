#pragma once
// Reading an integer and a character from a text input. Neither reports
// anything itself: a malformed number only leaves the pending I/O result for
// the caller's I/O check.
#include <cstdint>
#include <string_view>

#include "channels/io_results.h"
#include "channels/text_rec.h"

namespace rtl {

// A number's token is collected up to this many characters.
constexpr size_t MaxTokenLength = 255;

// Converts one token (no blanks, never empty): an optional sign, an optional
// base prefix ("$", "x", "X", "0x", "0X" for 16, "%" for 2, "&" for 8), then
// at least one digit of the base. False when the token breaks those rules or
// its magnitude is out of range; `value` is then left alone.
bool TokenToInteger(std::string_view token, int64_t& value);

// Skips blanks (refilling across lines), collects a token and converts it.
// End of input or a Ctrl-Z gives 0 with no error; a malformed token gives 0
// and leaves InvalidNumberResult pending.
int64_t ReadInteger(TextRec& t);

// The next byte, consumed, with nothing skipped; 26 at end of input, with
// nothing consumed.
uint8_t ReadChar(TextRec& t);

}  // namespace rtl
