// The line editor: the refill of Input through the screen driver. The whole
// edit is the channel's buffer, with its position as the edit cursor and its
// end as the length, and one switch over the key that was read. Keys are
// echoed at the driver's position like the bytes of an output batch. There
// is no insert mode: a typed byte replaces the byte at the edit cursor.
#include "screen/line_editor.h"

#include "channels/text_input.h"
#include "console/console.h"
#include "screen/keyboard.h"
#include "screen/screen_position.h"

namespace rtl {

namespace {

constexpr uint8_t kBs = 8;
constexpr uint8_t kLf = 10;
constexpr uint8_t kCr = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kCtrlS = 19;  // Backspace, as in the old WordStar keys
constexpr uint8_t kCtrlY = 25;  // erase the line
constexpr uint8_t kBlank = 32;
constexpr uint8_t kSlash = 47;

// Extended codes, after a 0 from ReadKey.
constexpr uint8_t kKeypadEnter = 28;
constexpr uint8_t kKeypadSlash = 53;
constexpr uint8_t kHome = 71;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kEnd = 79;

// Room for the line ending that Enter puts after the typed bytes.
constexpr uint32_t kMaxTyped = TextBufSize - 2;

struct LineEdit {
  uint8_t* line;
  uint32_t& pos;  // the edit cursor
  uint32_t& end;  // the length of the line
  bool over = false;
};

void Enter(LineEdit& e) {
  HandleSingleByte(kCr);
  HandleSingleByte(kLf);
  e.line[e.end] = kCr;
  e.line[e.end + 1] = kLf;
  e.end += 2;
  e.over = true;
}

void Backspace(LineEdit& e) {
  if (e.pos != e.end || e.pos == 0) return;
  HandleSingleByte(kBs);
  HandleSingleByte(kBlank);
  HandleSingleByte(kBs);
  --e.pos;
  --e.end;
}

void Left(LineEdit& e) {
  if (e.pos == 0) return;
  --e.pos;
  HandleSingleByte(kBs);
}

void Right(LineEdit& e) {
  if (e.pos >= e.end) return;
  HandleSingleByte(e.line[e.pos]);
  ++e.pos;
}

void Type(LineEdit& e, uint8_t byte) {
  // A full line ignores further bytes until Enter, Backspace or Esc.
  if (e.pos >= kMaxTyped) return;
  e.line[e.pos] = byte;
  ++e.pos;
  HandleSingleByte(byte);
}

void EraseLine(LineEdit& e) {
  while (e.pos < e.end) Right(e);
  while (e.end > 0) Backspace(e);
}

void ExtendedKey(LineEdit& e, uint8_t code) {
  switch (code) {
    case kKeypadEnter:
      Enter(e);
      break;
    case kKeypadSlash:
      Type(e, kSlash);
      break;
    case kHome:
      while (e.pos > 0) Left(e);
      break;
    case kLeft:
      Left(e);
      break;
    case kRight:
      Right(e);
      break;
    case kEnd:
      while (e.pos < e.end) Right(e);
      break;
    default:  // other extended keys mean nothing to the editor
      break;
  }
}

void Key(LineEdit& e, uint8_t key) {
  switch (key) {
    case kCr:
      Enter(e);
      break;
    case kBs:
    case kCtrlS:
      Backspace(e);
      break;
    case kEsc:
    case kCtrlY:
      EraseLine(e);
      break;
    case CtrlZ:  // not an end of input here
      break;
    case 0:
      ExtendedKey(e, ReadKey());
      break;
    default:
      Type(e, key);
      break;
  }
}

// No key is pending and none will ever come. What was typed is handed over
// as if Enter had been pressed; an empty line is the end of input.
void InputHasEnded(LineEdit& e) {
  if (e.end > 0) {
    Enter(e);
  } else {
    e.over = true;
  }
}

}  // namespace

void CrtRead(TextRec& t) {
  Console& console = ActiveConsole();
  uint32_t previousCodePage = EnterDriverCodePage();
  LoadPosition();
  t.BufPos = 0;
  t.BufEnd = 0;
  LineEdit e{t.Buffer, t.BufPos, t.BufEnd};
  while (!e.over) {
    if (e.pos > e.end) e.end = e.pos;
    PlaceCursor();
    console.Flush();
    if (!KeyPressed() && console.InputEnded()) {
      InputHasEnded(e);
    } else {
      Key(e, ReadKey());
    }
  }
  LeaveDriverCodePage(previousCodePage);
  t.BufPos = 0;
  PlaceCursor();
  console.Flush();
}

}  // namespace rtl
