#pragma once
// The console the screen driver draws on and reads keys from: a screen buffer
// of cells (a byte and an attribute each) with a visible window, a cursor and
// an output code page, plus a queue of input events. Coordinates are 0-based
// screen-buffer cells. Each platform has one (a POSIX terminal driven by
// ECMA-48 sequences, the Windows console API), and tests use an in-memory
// console. The names and values of the records and modifier flags are the
// Windows console's own.
#include <cstdint>

namespace rtl {

struct Coord {
  int16_t X = 0;
  int16_t Y = 0;
};

struct SmallRect {
  int16_t Left = 0;
  int16_t Top = 0;
  int16_t Right = 0;
  int16_t Bottom = 0;
};

struct ScreenBufferInfo {
  Coord Size;
  Coord CursorPosition;
  uint16_t Attributes = 0;
  SmallRect Window;
};

// Modifier state of a key event. Where <windows.h> came first its macros
// stand for these names, with the same values.
#ifndef RIGHT_ALT_PRESSED
constexpr uint32_t RIGHT_ALT_PRESSED = 0x0001;
constexpr uint32_t LEFT_ALT_PRESSED = 0x0002;
constexpr uint32_t RIGHT_CTRL_PRESSED = 0x0004;
constexpr uint32_t LEFT_CTRL_PRESSED = 0x0008;
constexpr uint32_t SHIFT_PRESSED = 0x0010;
constexpr uint32_t NUMLOCK_ON = 0x0020;
constexpr uint32_t SCROLLLOCK_ON = 0x0040;
constexpr uint32_t CAPSLOCK_ON = 0x0080;
constexpr uint32_t ENHANCED_KEY = 0x0100;
#endif

struct KeyEventRecord {
  bool KeyDown = false;
  uint16_t RepeatCount = 1;
  uint16_t VirtualKeyCode = 0;
  uint16_t VirtualScanCode = 0;
  uint8_t AsciiChar = 0;
  uint32_t ControlKeyState = 0;
};

enum class InputEventType : uint8_t { Key, Other };

struct InputRecord {
  InputEventType EventType = InputEventType::Key;
  KeyEventRecord KeyEvent;
};

class Console {
 public:
  virtual ~Console() = default;

  // False when there is no screen to describe; the record is left untouched.
  virtual bool GetScreenBufferInfo(ScreenBufferInfo& info) = 0;
  // The same record where its cursor is not needed. A terminal tells its
  // cursor only when asked, a round trip that start-up can do without; the
  // cursor in the record may then be anything.
  virtual bool GetWindowInfo(ScreenBufferInfo& info) { return GetScreenBufferInfo(info); }
  virtual bool SetCursorPosition(Coord cell) = 0;
  // One character or one attribute into `count` cells from `first` onward
  // along its row (and on into the next rows, as a console does).
  virtual bool FillCharacter(uint8_t ch, uint32_t count, Coord first) = 0;
  virtual bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) = 0;
  // One cell, without moving the cursor.
  virtual bool WriteCharacter(uint8_t ch, Coord cell) = 0;
  virtual bool WriteAttribute(uint16_t attribute, Coord cell) = 0;
  // Moves the source rectangle so that its top-left lands on `destination`;
  // the cells it leaves get the fill cell; only cells inside `clip` change.
  virtual bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                            uint16_t fillAttribute) = 0;
  virtual uint32_t GetOutputCP() = 0;
  virtual bool SetOutputCP(uint32_t codePage) = 0;
  // The system's single-byte code page, the one the driver shows bytes in.
  virtual uint32_t GetACP() = 0;
  virtual bool GetNumberOfInputEvents(uint32_t& count) = 0;
  // Takes one event; false when none could be taken.
  virtual bool ReadInput(InputRecord& record) = 0;
  // Waits that long; keys that arrive meanwhile stay queued. (Inside an
  // implementation, kernel32's Sleep and GetACP are ::Sleep and ::GetACP.)
  virtual void Sleep(uint32_t milliseconds) = 0;
  // True once no event will ever come again: standard input that is not a
  // terminal has reached its end, or a test's script of keys has run out.
  virtual bool InputEnded() = 0;
  // One of the driver's operations is complete; the driver calls it at the
  // end of each. A console whose operations act at once has nothing left to
  // do. The terminal console keeps the drawing for the frame it sends when
  // the program waits, and sends nothing here.
  virtual void Flush() = 0;
  // Sends what was drawn and is not on the screen yet. A console whose
  // operations act at once has nothing to send; the terminal console keeps
  // its drawing for one frame. `last`: the program ends, nothing more will
  // be drawn.
  virtual void ShowFrame(bool last) { (void)last; }
};

// The operations a console defines in its own source file, declared once for
// every console class: its body writes CONSOLE_OPERATIONS, then declares the
// few it defines in place (the code pages it answers with, Flush) or adds
// (GetWindowInfo).
#define CONSOLE_OPERATIONS                                                                 \
  bool GetScreenBufferInfo(ScreenBufferInfo& info) override;                               \
  bool SetCursorPosition(Coord cell) override;                                             \
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first) override;                    \
  bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) override;            \
  bool WriteCharacter(uint8_t ch, Coord cell) override;                                    \
  bool WriteAttribute(uint16_t attribute, Coord cell) override;                            \
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar, \
                    uint16_t fillAttribute) override;                                      \
  bool SetOutputCP(uint32_t codePage) override;                                            \
  bool GetNumberOfInputEvents(uint32_t& count) override;                                   \
  bool ReadInput(InputRecord& record) override;                                            \
  void Sleep(uint32_t milliseconds) override;                                              \
  bool InputEnded() override

// The console the screen driver uses: the platform's, made on first use (so a
// program that never draws never touches the terminal), unless a test has
// installed another.
Console& ActiveConsole();
void SetActiveConsole(Console* console);

// Output that passes by the screen driver (a plain write, a report) may go to
// the terminal the platform's console draws on: the run-time shows what was
// drawn before it. Nothing when the program never drew.
void ShowPendingFrame();
// The same once the program ends.
void ShowLastFrame();

}  // namespace rtl
