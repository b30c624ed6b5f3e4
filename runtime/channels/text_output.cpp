#include "channels/text_output.h"

#include <cstring>

#include "channels/io_results.h"

namespace rtl {

namespace {

// Output operations refuse a channel that is not open for output.
bool ReadyForOutput(TextRec& t) {
  if (InOutRes != 0) return false;
  if (t.Mode == FileMode::Output) return true;
  InOutRes = t.Mode == FileMode::Input ? NotOpenForOutputResult : FileNotOpenResult;
  return false;
}

// Copies bytes into the buffer, writing it out each time it fills up.
void PutBytes(TextRec& t, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    size_t room = TextBufSize - t.BufPos;
    size_t n = count < room ? count : room;
    std::memcpy(t.Buffer + t.BufPos, bytes, n);
    t.BufPos += static_cast<uint32_t>(n);
    bytes += n;
    count -= n;
    if (t.BufPos == TextBufSize) t.InOutFunc(t);
  }
}

void PutBlanks(TextRec& t, int64_t count) {
  static constexpr uint8_t kBlanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  while (count > 0) {
    size_t n = count < 32 ? static_cast<size_t>(count) : 32;
    PutBytes(t, kBlanks, n);
    count -= static_cast<int64_t>(n);
  }
}

}  // namespace

void WriteText(TextRec& t, std::string_view text, int32_t width) {
  if (!ReadyForOutput(t)) return;
  if (width > 0 && static_cast<size_t>(width) > text.size()) {
    PutBlanks(t, width - static_cast<int64_t>(text.size()));
  }
  PutBytes(t, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void WriteInteger(TextRec& t, int64_t value, int32_t width) {
  char digits[21];
  char* end = digits + sizeof digits;
  char* p = end;
  // Work on the magnitude as unsigned: the most negative value has no
  // positive counterpart.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  WriteText(t, std::string_view(p, static_cast<size_t>(end - p)), width);
}

void FinishWrite(TextRec& t) {
  if (t.FlushFunc != nullptr) t.FlushFunc(t);
}

void FinishLine(TextRec& t) {
  if (!ReadyForOutput(t)) return;
  PutBytes(t, t.LineEnd, t.LineEndLength);
  FinishWrite(t);
}

void FlushText(TextRec& t) {
  if (!ReadyForOutput(t)) return;
  t.InOutFunc(t);
}

}  // namespace rtl
