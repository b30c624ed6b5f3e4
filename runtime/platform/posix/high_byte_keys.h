#pragma once
// What a terminal sends for a character beyond ASCII when its locale's
// character set is a single-byte one (Latin-1, KOI8-R and the like): one
// byte, which is typed as the code page 437 byte of the same glyph, so the
// echo shows what was typed.
#include <cstdint>
#include <functional>

#include "platform/posix/key_decoder.h"

namespace rtl {

// The keys of bytes 128..255 in a character set that `decode` reads (false
// where the set has no character for the byte): the code page 437 byte of
// the character's glyph, or 0 where there is none, where that byte is a
// control byte, or where the set has no character for the byte. A set with
// no character for any of them (ASCII) leaves each byte itself.
HighByteKeys HighByteKeysOf(const std::function<bool(uint8_t byte, char32_t& character)>& decode);

// The same for the character set of the user's locale; each byte itself
// where that set writes a character in several bytes, or can't be loaded.
HighByteKeys HighByteKeysOfLocale();

}  // namespace rtl
