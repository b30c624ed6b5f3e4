#pragma once
// How the single-byte characters of the programs look on a terminal: the
// glyphs of code page 437 (the IBM PC's), the control range included, so a
// byte of program text can never act as a terminal control.
#include <cstdint>
#include <string_view>

namespace rtl {

// The Unicode code point of the glyph that shows `byte`. Byte 0 shows as a
// blank, as on the PC's screen.
char32_t Cp437CodePoint(uint8_t byte);

// The glyph of `byte` in UTF-8.
std::string_view Cp437Utf8(uint8_t byte);

// A printable ASCII character that stands in for `byte` on a terminal whose
// character set can't show the glyph: itself for 32..126, lines and corners
// as "-", "=", "|" and "+", accented letters as their base letter.
char Cp437AsciiStandIn(uint8_t byte);

// The byte whose glyph is `codePoint`, for text typed on a UTF-8 terminal;
// false when code page 437 has no such glyph.
bool Cp437ByteOf(char32_t codePoint, uint8_t& byte);

}  // namespace rtl
