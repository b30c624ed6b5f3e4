#include "platform/windows/win32.h"
#include "platform/windows/windows_console.h"

#include "platform/system_console.h"

namespace rtl {

namespace {

wchar_t GlyphIn(uint32_t codePage, uint8_t byte) {
  char c = static_cast<char>(byte);
  WCHAR w = 0;
  if (MultiByteToWideChar(codePage, MB_USEGLYPHCHARS, &c, 1, &w, 1) != 1) return 0;
  return w;
}

// The byte a typed character is in the code page the driver shows.
bool ShownCodePageByte(char16_t character, uint8_t& byte) {
  WCHAR wide = character;
  CHAR narrow = 0;
  BOOL usedDefault = FALSE;
  if (WideCharToMultiByte(WindowsConsole::kShownCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, &narrow,
                          1, nullptr, &usedDefault) != 1 ||
      usedDefault) {
    return false;
  }
  byte = static_cast<uint8_t>(narrow);
  return true;
}

}  // namespace

wchar_t CellCharacter(uint8_t byte, uint32_t codePage) {
  if (byte == 0) return L' ';
  if (!IsControlByte(byte)) return GlyphIn(codePage, byte);
  wchar_t glyph = GlyphIn(codePage, byte);
  if (glyph >= 32 && glyph != 127) return glyph;
  return GlyphIn(WindowsConsole::kShownCodePage, byte);
}

WindowsConsole::WindowsConsole(Handle input, Handle output)
    : input_(input),
      outputCalls_(output),
      consoleKeys_(ShownCodePageByte),
      byteKeys_([this](uint8_t* bytes, size_t capacity) { return ReadBytes(bytes, capacity); }) {
  DWORD mode = 0;
  inputIsConsole_ = GetConsoleMode(input_, &mode) != 0;
}

// The output side is the frame's (console_frame.h): the screen buffer's
// calls are made when the program is about to wait, and before other output
// reaches the console.
bool WindowsConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  return frame_.GetScreenBufferInfo(info);
}

bool WindowsConsole::SetCursorPosition(Coord cell) {
  return frame_.SetCursorPosition(cell);
}

bool WindowsConsole::FillCharacter(uint8_t ch, uint32_t count, Coord first) {
  return frame_.FillCharacter(ch, count, first);
}

bool WindowsConsole::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  return frame_.FillAttribute(attribute, count, first);
}

bool WindowsConsole::WriteCharacter(uint8_t ch, Coord cell) {
  return frame_.WriteCharacter(ch, cell);
}

bool WindowsConsole::WriteAttribute(uint16_t attribute, Coord cell) {
  return frame_.WriteAttribute(attribute, cell);
}

bool WindowsConsole::ScrollBuffer(SmallRect source, SmallRect clip, Coord destination,
                                  uint8_t fillChar, uint16_t fillAttribute) {
  return frame_.ScrollBuffer(source, clip, destination, fillChar, fillAttribute);
}

uint32_t WindowsConsole::GetOutputCP() {
  return frame_.GetOutputCP();
}

bool WindowsConsole::SetOutputCP(uint32_t codePage) {
  return frame_.SetOutputCP(codePage);
}

bool WindowsConsole::GetNumberOfInputEvents(uint32_t& count) {
  if (!inputIsConsole_) {
    count = static_cast<uint32_t>(byteKeys_.Count());
    return true;
  }
  DWORD n = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &n)) return false;
  count = n + (waitedRecord_ ? 1 : 0);
  return true;
}

bool WindowsConsole::ReadInput(InputRecord& record) {
  record = InputRecord{};
  if (!inputIsConsole_) {
    record.EventType = InputEventType::Key;
    return byteKeys_.Take(record.KeyEvent);
  }
  INPUT_RECORD r = waited_;
  DWORD got = 1;
  if (!waitedRecord_ && (!ReadConsoleInputW(input_, &r, 1, &got) || got != 1)) return false;
  waitedRecord_ = false;
  record.EventType = InputEventType::Other;
  if (r.EventType != KEY_EVENT) return true;
  const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
  ConsoleKey key{k.bKeyDown != 0,    k.wRepeatCount,      k.wVirtualKeyCode,
                 k.wVirtualScanCode, k.uChar.UnicodeChar, k.dwControlKeyState};
  if (consoleKeys_.Take(key, record.KeyEvent)) record.EventType = InputEventType::Key;
  return true;
}

void WindowsConsole::Sleep(uint32_t milliseconds) {
  frame_.Send();
  // Only input can make a key, so the wait for one lasts until the console
  // has an input record: no look at the keyboard every millisecond, and no
  // time spent while the user thinks. The wait is a read of one record,
  // which blocks until one comes, as ReadFile does at a wait for Enter; the
  // record is the next one ReadInput takes. (A pending read is also what
  // makes Wine's console look at the terminal at all.)
  if (inputIsConsole_) {
    if (!waitedRecord_) {
      DWORD got = 0;
      waitedRecord_ = ReadConsoleInputW(input_, &waited_, 1, &got) && got == 1;
    }
  } else {
    ::Sleep(milliseconds);
  }
}

bool WindowsConsole::InputEnded() {
  return !inputIsConsole_ && byteKeys_.Ended();
}

long WindowsConsole::ReadBytes(uint8_t* bytes, size_t capacity) {
  DWORD got = 0;
  // The read may wait.
  frame_.Send();
  if (!ReadFile(input_, bytes, static_cast<DWORD>(capacity), &got, nullptr) || got == 0) {
    // The end, a broken pipe or a handle that can't be read: no key will
    // ever come.
    return -1;
  }
  return static_cast<long>(got);
}

Console* MakeSystemConsole(Handle input, Handle output) {
  return new WindowsConsole(input, output);
}

}  // namespace rtl
