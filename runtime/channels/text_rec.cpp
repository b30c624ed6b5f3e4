/*
 * Defines the standard channels, each starting closed, and the pending I/O result, starting at
 * zero.
 */
#include "channels/text_rec.h"

#include "channels/io_results.h"

namespace rtl {

TextLineBreakStyle DefaultTextLineBreakStyle = TextLineBreakStyle::CRLF;

TextRec Input;
TextRec Output;
TextRec ErrOutput;
TextRec StdOut;
TextRec StdErr;

uint16_t InOutRes = 0;

}  // namespace rtl
