/*
 * Carries out the console frame's drawing requests on one output handle, converting its
 * coordinates and rectangles to the Win32 types on the way. Writing, filling and scrolling
 * characters each choose between a narrow and a wide call by IsControlByte. The two code page
 * methods share lastAnswer_: unless GetOutputCP runs before SetOutputCP, no page is noted for
 * GiveConsoleBack to restore.
 */
#include "platform/windows/win32.h"
#include "platform/windows/console_output_calls.h"

#include <algorithm>
#include <vector>

#include "platform/windows/console_state.h"
#include "platform/windows/windows_console.h"

namespace rtl {

namespace {

COORD ToCoord(Coord c) {
  return COORD{c.X, c.Y};
}

SMALL_RECT ToRect(SmallRect r) {
  return SMALL_RECT{r.Left, r.Top, r.Right, r.Bottom};
}

}  // namespace

// On failure `info` keeps what it held.
bool ConsoleOutputCalls::GetScreenBufferInfo(ScreenBufferInfo& info) {
  CONSOLE_SCREEN_BUFFER_INFO b;
  if (!GetConsoleScreenBufferInfo(output_, &b)) return false;
  info.Size = Coord{b.dwSize.X, b.dwSize.Y};
  info.CursorPosition = Coord{b.dwCursorPosition.X, b.dwCursorPosition.Y};
  info.Attributes = b.wAttributes;
  info.Window = SmallRect{b.srWindow.Left, b.srWindow.Top, b.srWindow.Right, b.srWindow.Bottom};
  return true;
}

bool ConsoleOutputCalls::SetCursorPosition(Coord cell) {
  return SetConsoleCursorPosition(output_, ToCoord(cell)) != 0;
}

bool ConsoleOutputCalls::WriteCharacters(const uint8_t* bytes, uint32_t count, Coord first,
                                         uint32_t codePage) {
  DWORD done = 0;
  // One control byte sends the whole run the wide way: for 41 07 42 (hex) all three bytes go
  // through CellCharacter. Each byte gives one WCHAR, so `count` holds for either call. The narrow
  // call reads bytes in the console's own output page and leaves `codePage` unused.
  if (std::none_of(bytes, bytes + count, IsControlByte)) {
    return WriteConsoleOutputCharacterA(output_, reinterpret_cast<const CHAR*>(bytes), count,
                                        ToCoord(first), &done) != 0;
  }
  std::vector<WCHAR> glyphs(count);
  std::transform(bytes, bytes + count, glyphs.begin(),
                 [&](uint8_t b) { return static_cast<WCHAR>(CellCharacter(b, codePage)); });
  return WriteConsoleOutputCharacterW(output_, glyphs.data(), count, ToCoord(first), &done) != 0;
}

bool ConsoleOutputCalls::WriteAttributes(const uint16_t* attributes, uint32_t count, Coord first) {
  DWORD done = 0;
  return WriteConsoleOutputAttribute(output_, attributes, count, ToCoord(first), &done) != 0;
}

bool ConsoleOutputCalls::FillCharacter(uint8_t ch, uint32_t count, Coord first, uint32_t codePage) {
  DWORD done = 0;
  if (IsControlByte(ch)) {
    return FillConsoleOutputCharacterW(output_, CellCharacter(ch, codePage), count, ToCoord(first),
                                       &done) != 0;
  }
  return FillConsoleOutputCharacterA(output_, static_cast<CHAR>(ch), count, ToCoord(first),
                                     &done) != 0;
}

bool ConsoleOutputCalls::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  DWORD done = 0;
  return FillConsoleOutputAttribute(output_, attribute, count, ToCoord(first), &done) != 0;
}

// `destination` is where the upper left corner of `source` lands; cells outside `clip` stay as
// they are. With rows 1 to 24 moved to row 0 and all 25 rows in `clip`, row 24 gets the fill.
bool ConsoleOutputCalls::ScrollBuffer(SmallRect source, SmallRect clip, Coord destination,
                                      uint8_t fillChar, uint16_t fillAttribute, uint32_t codePage) {
  SMALL_RECT from = ToRect(source);
  SMALL_RECT within = ToRect(clip);
  CHAR_INFO fill{};
  fill.Attributes = fillAttribute;
  // Char is a union, so the member set here must match the W or A form called.
  if (IsControlByte(fillChar)) {
    fill.Char.UnicodeChar = CellCharacter(fillChar, codePage);
    return ScrollConsoleScreenBufferW(output_, &from, &within, ToCoord(destination), &fill) != 0;
  }
  fill.Char.AsciiChar = static_cast<CHAR>(fillChar);
  return ScrollConsoleScreenBufferA(output_, &from, &within, ToCoord(destination), &fill) != 0;
}

// GetConsoleMode fails on a file or pipe, which settles isConsole_ once for the object's life.
ConsoleOutputCalls::ConsoleOutputCalls(Handle output) : output_(output) {
  DWORD mode = 0;
  isConsole_ = GetConsoleMode(output_, &mode) != 0;
}

uint32_t ConsoleOutputCalls::GetOutputCP() {
  // 0 where standard output is no console (Wine answers 0 there anyway).
  lastAnswer_ = isConsole_ ? GetConsoleOutputCP() : 0;
  return lastAnswer_;
}

bool ConsoleOutputCalls::SetOutputCP(uint32_t codePage) {
  if (!isConsole_) return false;
  // The frame asks for the page before it switches it, so the last answer
  // is the page this switch leaves: the first such is the one to give back.
  if (lastAnswer_ != 0) NoteFoundOutputCP(lastAnswer_);
  return SetConsoleOutputCP(codePage) != 0;
}

}  // namespace rtl
