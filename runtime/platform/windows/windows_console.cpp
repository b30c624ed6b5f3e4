#include "platform/windows/win32.h"
// (the Windows header first)
#include "platform/windows/windows_console.h"

#include <algorithm>

#include "platform/system_console.h"
#include "platform/windows/console_state.h"

namespace rtl {

namespace {

COORD ToCoord(Coord c) {
  return COORD{c.X, c.Y};
}

SMALL_RECT ToRect(SmallRect r) {
  return SMALL_RECT{r.Left, r.Top, r.Right, r.Bottom};
}

wchar_t GlyphIn(uint32_t codePage, uint8_t byte) {
  char c = static_cast<char>(byte);
  WCHAR w = 0;
  if (MultiByteToWideChar(codePage, MB_USEGLYPHCHARS, &c, 1, &w, 1) != 1) return 0;
  return w;
}

// A fill as one call per row it reaches: Wine's console changes the cells of
// a fill that runs past a row's end but shows none of them on the terminal.
// A first cell outside the buffer is refused, as the other consoles refuse
// it; Wine's would take a column past the end as the next row's start.
template <typename FillRow>
bool FillRowByRow(HANDLE output, uint32_t count, Coord first, FillRow fillRow) {
  CONSOLE_SCREEN_BUFFER_INFO b;
  if (!GetConsoleScreenBufferInfo(output, &b)) return false;
  if (first.X < 0 || first.Y < 0 || first.X >= b.dwSize.X || first.Y >= b.dwSize.Y) return false;
  COORD at = ToCoord(first);
  while (count > 0 && at.Y < b.dwSize.Y) {
    uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(b.dwSize.X - at.X));
    if (!fillRow(n, at)) return false;
    count -= n;
    at = COORD{0, static_cast<SHORT>(at.Y + 1)};
  }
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
      output_(output),
      byteKeys_([this](uint8_t* bytes, size_t capacity) { return ReadBytes(bytes, capacity); }) {
  DWORD mode = 0;
  inputIsConsole_ = GetConsoleMode(input_, &mode) != 0;
}

bool WindowsConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  CONSOLE_SCREEN_BUFFER_INFO b;
  if (!GetConsoleScreenBufferInfo(output_, &b)) return false;
  info.Size = Coord{b.dwSize.X, b.dwSize.Y};
  info.CursorPosition = Coord{b.dwCursorPosition.X, b.dwCursorPosition.Y};
  info.Attributes = b.wAttributes;
  info.Window = SmallRect{b.srWindow.Left, b.srWindow.Top, b.srWindow.Right, b.srWindow.Bottom};
  return true;
}

bool WindowsConsole::SetCursorPosition(Coord cell) {
  return SetConsoleCursorPosition(output_, ToCoord(cell)) != 0;
}

bool WindowsConsole::FillCharacter(uint8_t ch, uint32_t count, Coord first) {
  return FillRowByRow(output_, count, first, [&](uint32_t n, COORD at) {
    DWORD done = 0;
    if (IsControlByte(ch)) {
      return FillConsoleOutputCharacterW(output_, CellCharacter(ch, GetOutputCP()), n, at, &done) !=
             0;
    }
    return FillConsoleOutputCharacterA(output_, static_cast<CHAR>(ch), n, at, &done) != 0;
  });
}

bool WindowsConsole::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  return FillRowByRow(output_, count, first, [&](uint32_t n, COORD at) {
    DWORD done = 0;
    return FillConsoleOutputAttribute(output_, attribute, n, at, &done) != 0;
  });
}

bool WindowsConsole::WriteCharacter(uint8_t ch, Coord cell) {
  DWORD done = 0;
  if (IsControlByte(ch)) {
    WCHAR glyph = CellCharacter(ch, GetOutputCP());
    return WriteConsoleOutputCharacterW(output_, &glyph, 1, ToCoord(cell), &done) != 0;
  }
  CHAR c = static_cast<CHAR>(ch);
  return WriteConsoleOutputCharacterA(output_, &c, 1, ToCoord(cell), &done) != 0;
}

bool WindowsConsole::WriteAttribute(uint16_t attribute, Coord cell) {
  DWORD done = 0;
  WORD a = attribute;
  return WriteConsoleOutputAttribute(output_, &a, 1, ToCoord(cell), &done) != 0;
}

bool WindowsConsole::ScrollBuffer(SmallRect source, SmallRect clip, Coord destination,
                                  uint8_t fillChar, uint16_t fillAttribute) {
  SMALL_RECT from = ToRect(source);
  SMALL_RECT within = ToRect(clip);
  CHAR_INFO fill{};
  fill.Attributes = fillAttribute;
  if (IsControlByte(fillChar)) {
    fill.Char.UnicodeChar = CellCharacter(fillChar, GetOutputCP());
    return ScrollConsoleScreenBufferW(output_, &from, &within, ToCoord(destination), &fill) != 0;
  }
  fill.Char.AsciiChar = static_cast<CHAR>(fillChar);
  return ScrollConsoleScreenBufferA(output_, &from, &within, ToCoord(destination), &fill) != 0;
}

uint32_t WindowsConsole::GetOutputCP() {
  // 0 when there is no console to ask (Wine also answers 0 when standard
  // output is a pipe); setting 0 back then fails and changes nothing.
  return GetConsoleOutputCP();
}

bool WindowsConsole::SetOutputCP(uint32_t codePage) {
  uint32_t current = GetConsoleOutputCP();
  if (current == codePage) return true;
  if (current != 0) NoteFoundOutputCP(current);
  return SetConsoleOutputCP(codePage) != 0;
}

bool WindowsConsole::GetNumberOfInputEvents(uint32_t& count) {
  if (!inputIsConsole_) {
    count = static_cast<uint32_t>(byteKeys_.Count());
    return true;
  }
  DWORD n = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &n)) return false;
  count = n;
  return true;
}

bool WindowsConsole::ReadInput(InputRecord& record) {
  record = InputRecord{};
  if (!inputIsConsole_) {
    record.EventType = InputEventType::Key;
    return byteKeys_.Take(record.KeyEvent);
  }
  INPUT_RECORD r;
  DWORD got = 0;
  if (!ReadConsoleInputA(input_, &r, 1, &got) || got != 1) return false;
  record.EventType = InputEventType::Other;
  if (r.EventType != KEY_EVENT) return true;
  const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
  ConsoleKey key{k.bKeyDown != 0,
                 k.wRepeatCount,
                 k.wVirtualKeyCode,
                 k.wVirtualScanCode,
                 static_cast<uint8_t>(k.uChar.AsciiChar),
                 k.dwControlKeyState};
  if (KeyEventFromConsole(key, record.KeyEvent)) record.EventType = InputEventType::Key;
  return true;
}

void WindowsConsole::Sleep(uint32_t milliseconds) {
  // Waiting on the console's input handle returns as soon as a key comes,
  // and is what makes Wine's console look at the terminal at all.
  if (inputIsConsole_) {
    WaitForSingleObject(input_, milliseconds);
  } else {
    ::Sleep(milliseconds);
  }
}

bool WindowsConsole::InputEnded() {
  return !inputIsConsole_ && byteKeys_.Ended();
}

long WindowsConsole::ReadBytes(uint8_t* bytes, size_t capacity) {
  DWORD got = 0;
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
