#pragma once
// The line editor: one line of input typed on the console, echoed at the
// cursor, handed over with its line ending.
#include "channels/text_rec.h"

namespace rtl {

// The screen driver's transfer on input: one line through the editor into
// the channel's buffer.
void CrtRead(TextRec& t);

}  // namespace rtl
