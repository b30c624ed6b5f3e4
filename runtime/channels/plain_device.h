#pragma once
// The plain device: a channel straight over a handle.
#include "channels/text_rec.h"

namespace rtl {

// Opens `t` on `handle` in `mode` with the plain device. The flush action is
// there only on an output channel whose handle is a character device.
void OpenPlain(TextRec& t, Handle handle, FileMode mode);

void PlainWriteOut(TextRec& t);  // transfer and flush on output
void PlainRefill(TextRec& t);    // transfer on input

// Whether `handle` counts as a character device under the running program's
// rule: by its file type, or whenever it is a standard handle.
bool CountsAsCharacterDevice(Handle handle);

// A system error number as an I/O result, under the running program's rules.
uint16_t IoResultFromSystemError(uint32_t error);

}  // namespace rtl
