#pragma once
// A text channel: buffered text input or output over an operating-system
// handle, with a device of four actions behind it. Plain data, like a C
// library's FILE; the operations on it are free functions.
#include <cstdint>

#include "platform/handles.h"

namespace rtl {

enum class FileMode : uint8_t { Closed, Input, Output, InOut, Append };

constexpr uint32_t TextBufSize = 256;

// The line ending a channel gets when it is opened: CR LF in every program
// of this system; the other styles give LF alone and CR alone.
enum class TextLineBreakStyle : uint8_t { LF, CRLF, CR };
extern TextLineBreakStyle DefaultTextLineBreakStyle;

inline uint8_t FirstLineEndByte(TextLineBreakStyle style) {
  return style == TextLineBreakStyle::LF ? 10 : 13;
}
inline uint8_t LineEndLengthOf(TextLineBreakStyle style) {
  return style == TextLineBreakStyle::CRLF ? 2 : 1;
}

struct TextRec;
using TextAction = void (*)(TextRec&);

struct TextRec {
  rtl::Handle Handle = InvalidHandle;
  FileMode Mode = FileMode::Closed;
  uint32_t BufPos = 0;  // next byte to fill on output, or to take on input
  uint32_t BufEnd = 0;  // number of valid bytes, input only
  TextAction OpenFunc = nullptr;
  TextAction InOutFunc = nullptr;  // writes the buffer out, or refills it
  TextAction FlushFunc = nullptr;  // may be absent
  TextAction CloseFunc = nullptr;
  uint8_t LineEnd[2] = {FirstLineEndByte(DefaultTextLineBreakStyle), 10};
  uint8_t LineEndLength = LineEndLengthOf(DefaultTextLineBreakStyle);
  uint8_t Buffer[TextBufSize] = {};
};

// The standard channels, one set per program.
extern TextRec Input;
extern TextRec Output;
extern TextRec ErrOutput;
extern TextRec StdOut;
extern TextRec StdErr;

}  // namespace rtl
