#pragma once
// Taking bytes from an input channel and ending an input line. Every
// operation does nothing while an I/O result is pending; failures only leave
// a pending result for the caller's I/O check.
#include <cstdint>

#include "channels/text_rec.h"

namespace rtl {

// Every byte of an input buffer has been taken.
inline bool BufferUsedUp(const TextRec& t) {
  return t.BufPos >= t.BufEnd;
}

// The first step of every read operation: false when the operation is to do
// nothing (a result is pending, or the channel is not for input); otherwise
// refills a used-up buffer once and returns true.
bool BeginRead(TextRec& t);
// Refills the buffer through the device; false at end of input.
bool RefillText(TextRec& t);
// Consumes the rest of the current line; at a fresh input it reads a whole
// line first.
void EndLine(TextRec& t);

constexpr uint8_t CtrlZ = 26;
// A CtrlZ at the read position counts as end of input for ending a line and
// reading an integer; reading a character takes it like any other byte.
extern bool CtrlZMarksEOF;

// The byte at the read position is a CtrlZ that marks the end of input.
inline bool CtrlZAtReadPosition(const TextRec& t) {
  return CtrlZMarksEOF && !BufferUsedUp(t) && t.Buffer[t.BufPos] == CtrlZ;
}

}  // namespace rtl
