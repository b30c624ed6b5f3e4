#include "channels/text_rec.h"

namespace rtl {

TextLineBreakStyle DefaultTextLineBreakStyle = TextLineBreakStyle::CRLF;

TextRec Input;
TextRec Output;
TextRec ErrOutput;
TextRec StdOut;
TextRec StdErr;

}  // namespace rtl
