#pragma once
// Plain text written to a console, shown as the characters it stands for. The
// programs' text is in the ANSI code page their locale answers come in
// (Windows-1252 for German: the euro sign is byte 0x80), and a console shows
// the bytes WriteFile gives it in its own output code page (OEM 850 there,
// where 0x80 is "Ç"). The bytes are converted to the characters they stand
// for and written as those: the console's code page is never touched, so
// there is nothing to give back however the program ends, and the text
// shows the same in a console of any code page. Files and pipes get the
// bytes unchanged; this is for consoles only.
#include <cstddef>
#include <cstdint>

#include "platform/windows/win32.h"

namespace rtl {

// Writes `count` bytes of text in the programs' code page to `console`.
// `written` is `count` once all of it is shown. Returns 0 or the system's
// error number.
uint32_t WriteConsoleText(HANDLE console, const uint8_t* bytes, uint32_t count, uint32_t& written);

// How many of `count` bytes in `codePage` end on a whole character: a lead
// byte of a double-byte code page, or the start of a UTF-8 sequence, at the
// end waits for the rest in the next write.
size_t WholeCharacterLength(uint32_t codePage, const uint8_t* bytes, size_t count);

}  // namespace rtl
