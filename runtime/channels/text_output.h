#pragma once
// Writing text and line endings. Every operation but FinishWrite does nothing
// while an I/O result is pending; failures only leave a pending result for
// the caller's I/O check.
#include <cstdint>
#include <string_view>

#include "channels/text_rec.h"

namespace rtl {

// Width − length blanks first when the width is greater, then the text; a
// text is never cut to a width.
void WriteText(TextRec& t, std::string_view text, int32_t width = 0);
void WriteInteger(TextRec& t, int64_t value, int32_t width = 0);
// After an output statement that does not end a line: runs the flush action.
void FinishWrite(TextRec& t);
// The line ending, then the flush action.
void FinishLine(TextRec& t);
// Writes the buffer out.
void FlushText(TextRec& t);

}  // namespace rtl
