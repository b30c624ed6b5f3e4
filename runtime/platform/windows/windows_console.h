#pragma once
// The console of a Windows program: each operation is the console API call
// of the same meaning, on the standard output handle (the screen) or the
// standard input handle (the keys); the screen's are made a frame at a time
// (console/console_frame.h), when the program is about to wait. Where Wine's console on a terminal
// differs from Windows', the difference is put right here:
// - it counts no input events until something waits on the input handle, so
//   the wait for a key is a read of the input, which waits until a record
//   comes;
// - bytes 1 to 31 and 127 written into cells reach the terminal as controls
//   and shift the rest of the row, so they are written as the glyphs the
//   code page shows for them on a PC screen (☺, ♪, ⌂ ...), and byte 0, which
//   Wine shows as "?", as the blank it is on a PC screen;
// - its key events differ (see console_keys.h).
// Keys are read as Unicode records (ReadConsoleInputW) and each character
// becomes the driver's byte for it, so the console's input code page does not
// decide what a typed character is: in one whose page is 65001 a single byte
// can't even hold it. The console's own state stays as it was.
// One difference no program can put right: Wine's console leaves the
// terminal's signal keys on. Ctrl-Z is the terminal's job control and drops
// what was typed with it, and Ctrl-\ makes Wine end the program with status
// 0; on Windows both are keys (26, ignored by the line editor, and 28).
// A standard input that is no console gives its bytes as keys (byte_keys.h),
// and its end is the end of input.
#include "platform/windows/win32.h"
#include "console/byte_keys.h"
#include "console/console.h"
#include "console/console_frame.h"
#include "console/console_keys.h"
#include "platform/handles.h"
#include "platform/windows/console_output_calls.h"

namespace rtl {

class WindowsConsole final : public Console {
 public:
  WindowsConsole(Handle input, Handle output);

  CONSOLE_OPERATIONS;
  uint32_t GetOutputCP() override;
  uint32_t GetACP() override { return kShownCodePage; }
  void Flush() override {}

  void ShowFrame(bool) override { frame_.Send(); }

  // The code page the driver shows bytes in: the PC's, whose bytes 0xB0 to
  // 0xDF are lines and corners, so the frames the programs draw look like
  // frames (in the system's ANSI code page they would be accented letters).
  static constexpr uint32_t kShownCodePage = 437;

 private:
  // Bytes from a standard input that is no console: how many, or -1 at its end.
  long ReadBytes(uint8_t* bytes, size_t capacity);

  Handle input_;
  ConsoleOutputCalls outputCalls_;
  ConsoleFrame frame_{outputCalls_};
  bool inputIsConsole_;
  // The record the wait for a key read, not yet taken.
  INPUT_RECORD waited_{};
  bool waitedRecord_ = false;
  ConsoleKeys consoleKeys_;
  ByteKeys byteKeys_;
};

// The character a cell shows for `byte` in the code page `codePage`: the
// code page's own, or for a control byte its glyph (in code page 437 where
// `codePage` has none); byte 0 is a blank.
wchar_t CellCharacter(uint8_t byte, uint32_t codePage);

// Bytes 0 to 31 and 127: a terminal would take them as controls, or show
// no character for them.
inline bool IsControlByte(uint8_t byte) {
  return byte <= 31 || byte == 127;
}

}  // namespace rtl
