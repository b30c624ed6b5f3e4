#include "channels/text_input.h"

#include "channels/io_results.h"

namespace rtl {

bool CtrlZMarksEOF = true;

namespace {

bool AtEndOfInput(const TextRec& t) {
  return t.BufEnd == 0;
}

}  // namespace

bool RefillText(TextRec& t) {
  t.InOutFunc(t);
  return !AtEndOfInput(t);
}

bool BeginRead(TextRec& t) {
  if (InOutRes != 0) return false;
  if (t.Mode != FileMode::Input) {
    InOutRes = (t.Mode == FileMode::Output || t.Mode == FileMode::Append) ? NotOpenForInputResult
                                                                          : FileNotOpenResult;
    return false;
  }
  if (BufferUsedUp(t)) RefillText(t);
  return true;
}

void EndLine(TextRec& t) {
  if (!BeginRead(t)) return;
  if (AtEndOfInput(t) || CtrlZAtReadPosition(t)) return;
  for (;;) {
    uint8_t taken = t.Buffer[t.BufPos++];
    if (taken == 10) return;
    // A CR at the end of the buffer is compared with the first byte of the
    // next refill.
    if (BufferUsedUp(t) && !RefillText(t)) return;
    if (CtrlZAtReadPosition(t)) return;
    if (taken == 13) {
      if (t.Buffer[t.BufPos] == 10) t.BufPos++;
      return;
    }
  }
}

}  // namespace rtl
