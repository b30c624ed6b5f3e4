#include "text_rec.h"

namespace rtl {

TextRec Input;
TextRec Output;
TextRec ErrOutput;
TextRec StdOut;
TextRec StdErr;

}  // namespace rtl
