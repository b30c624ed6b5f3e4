/*
 * Defines the program's standard text channels, closed at first, and their shared defaults.
 */
#include "text_io.h"
#include "text_rec.h"

namespace rtl {

TextLineBreakStyle DefaultTextLineBreakStyle = TextLineBreakStyle::CRLF;
bool CtrlZMarksEOF = true;

TextRec Input;
TextRec Output;
TextRec ErrOutput;
TextRec StdOut;
TextRec StdErr;

}  // namespace rtl
