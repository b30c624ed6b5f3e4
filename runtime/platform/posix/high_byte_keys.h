#pragma once
// What a terminal sends for a character beyond ASCII when its locale's
// character set is not UTF-8: one byte in a single-byte set (Latin-1,
// KOI8-R and the like), several in EUC-JP, GB18030 or Big5. Either way the
// character is typed as the code page 437 byte of the same glyph, so the echo
// shows what was typed, and no byte of it is typed on its own.
#include <cstdint>
#include <memory>

#include "console/key_decoder.h"

namespace rtl {

// The keys of bytes 128..255 (as HighByteKeysOf gives them) in a
// single-byte character set named as the C library's conversions name them
// ("ISO-8859-15", "KOI8-R"); each byte itself for any other name.
HighByteKeys HighByteKeysOfCodeset(const char* codeset);

// The same for the character set of the user's locale, `localeName` being
// the name that selects it: where the locale is not installed, the
// character set its name gives ("de_DE.ISO-8859-1"). Each byte itself where
// that set writes a character in several bytes, or is not known.
HighByteKeys HighByteKeysOfLocale(const char* localeName);

// The character set of the user's locale when it writes characters in
// several bytes and is not UTF-8; null otherwise.
std::shared_ptr<MultiByteCharset> MultiByteCharsetOfLocale();

}  // namespace rtl
