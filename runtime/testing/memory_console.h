#pragma once
// An in-memory console for tests: a screen buffer of any size with a visible
// window anywhere in it, a cursor, an attribute and a code page per cell, the
// output code page, and a queue of key events. Its operations behave as a
// console's do: cells outside the buffer are refused, fills run on into the
// next rows and stop at the buffer's end, a scroll changes only cells inside
// its clip rectangle. Once the queue is empty its input has ended.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace rtl::testing {

// Keys by name, for QueueKey.
enum class NamedKey {
  Enter,
  KeypadEnter,
  CtrlEnter,
  Backspace,
  Tab,
  ShiftTab,
  Esc,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Insert,
  Delete,
  KeypadSlash,
  F1,
  F12,
  CtrlS,
  CtrlY,
  CtrlZ,
};

class MemoryConsole : public Console {
 public:
  struct Cell {
    uint8_t Char = ' ';
    uint16_t Attribute = 0;
    uint32_t CodePage = 0;  // the output code page when the cell was last written
  };

  // A buffer of `width` × `height` cells, all blank in `attribute`, showing
  // `window` (0-based, inclusive) with the cursor at its top-left cell.
  MemoryConsole(int width, int height, SmallRect window, uint16_t attribute = 7);
  // An 80 × 25 window at the top of an 80 × 25 buffer.
  MemoryConsole() : MemoryConsole(80, 25, SmallRect{0, 0, 79, 24}) {}

  // Console
  CONSOLE_OPERATIONS;
  uint32_t GetOutputCP() override { return outputCP_; }
  uint32_t GetACP() override { return acp_; }
  void Flush() override { ++flushes_; }

  // No screen buffer at all, like standard output redirected away from a
  // console: every screen operation fails and changes nothing.
  void Detach() { attached_ = false; }

  // The screen.
  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  // `length` characters of row y from column x (0-based).
  std::string Text(int x, int y, int length) const;
  // Row y of the window, trailing blanks removed.
  std::string WindowRow(int row) const;
  Coord Cursor() const { return cursor_; }
  SmallRect Window() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Fills the whole buffer, so tests can see which cells were left alone.
  void FillBuffer(uint8_t ch, uint16_t attribute);
  void PutText(int x, int y, std::string_view text, uint16_t attribute);
  void MoveCursor(Coord cell) { cursor_ = cell; }
  void SetCodePages(uint32_t outputCP, uint32_t acp) {
    outputCP_ = outputCP;
    acp_ = acp;
  }
  int Flushes() const { return flushes_; }
  int Sleeps() const { return sleeps_; }

  // The keyboard. Every key is queued as a key-down and a key-up event, as a
  // console delivers them.
  void QueueEvent(const InputRecord& record) { events_.push_back(record); }
  void QueueKeyDown(uint16_t virtualKey, uint16_t scanCode, uint8_t ch, uint32_t state);
  void QueueKeyUp(uint16_t virtualKey, uint16_t scanCode, uint8_t ch, uint32_t state);
  // Characters as typed on a US keyboard; CR is the Enter key, and capitals
  // carry Shift.
  void QueueText(std::string_view text);
  void QueueKey(NamedKey key);
  // Alt held down while `digits` are typed on the keypad, then released.
  void QueueAltKeypad(std::string_view digits);
  // Makes the queue look empty, without its input having ended, until the
  // driver has slept `sleeps` times.
  void HoldInputFor(int sleeps) { heldSleeps_ = sleeps; }
  size_t PendingEvents() const { return events_.size(); }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void QueueKeyEvent(bool keyDown, uint16_t virtualKey, uint16_t scanCode, uint8_t ch,
                     uint32_t state);
  void QueueKeyPress(uint16_t virtualKey, uint16_t scanCode, uint8_t ch, uint32_t state);

  int width_;
  int height_;
  std::vector<Cell> cells_;
  SmallRect window_;
  Coord cursor_;
  uint16_t attribute_;
  uint32_t outputCP_ = 437;
  uint32_t acp_ = 1252;
  bool attached_ = true;
  int flushes_ = 0;
  int sleeps_ = 0;
  int heldSleeps_ = 0;
  std::deque<InputRecord> events_;
};

// Installs a console for the life of a scope, and the terminal console's
// place back after it.
class ActiveConsoleScope {
 public:
  explicit ActiveConsoleScope(Console& console) { SetActiveConsole(&console); }
  ~ActiveConsoleScope() { SetActiveConsole(nullptr); }
  ActiveConsoleScope(const ActiveConsoleScope&) = delete;
  ActiveConsoleScope& operator=(const ActiveConsoleScope&) = delete;
};

}  // namespace rtl::testing
