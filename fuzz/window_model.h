#pragma once
// What the fuzz targets of the screen driver hold its drawing against: a
// model of the screen buffer and its window that knows only the rules of
// the output batch (BEL, BS, LF and CR act on the position, every other byte
// fills the cell, the wrap check after each byte, a scroll of the window at
// its bottom), and a console that stops at once when the driver touches a
// cell outside the window or moves the cursor out of it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "testing/memory_console.h"

namespace fuzzing {

// A screen buffer of at most 64 × 32 cells with a window anywhere in it and
// the cursor somewhere inside that, all chosen by the first bytes.
struct Layout {
  int width, height;
  rtl::SmallRect window;  // 0-based, inclusive
  rtl::Coord cursor;
  uint16_t attribute;
};

inline Layout TakeLayout(const uint8_t*& data, size_t& size) {
  auto next = [&]() -> int {
    if (size == 0) return 0;
    --size;
    return *data++;
  };
  Layout l;
  l.width = 1 + next() % 64;
  l.height = 1 + next() % 32;
  const int left = next() % l.width;
  const int right = left + next() % (l.width - left);
  const int top = next() % l.height;
  const int bottom = top + next() % (l.height - top);
  l.window = rtl::SmallRect{static_cast<int16_t>(left), static_cast<int16_t>(top),
                            static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
  l.cursor = rtl::Coord{static_cast<int16_t>(left + next() % (right - left + 1)),
                        static_cast<int16_t>(top + next() % (bottom - top + 1))};
  l.attribute = static_cast<uint16_t>(next());
  return l;
}

[[noreturn]] inline void Fail(const char* what, int x, int y) {
  std::fprintf(stderr, "%s at cell (%d, %d)\n", what, x, y);
  std::abort();
}

// The buffer as the rules say the driver leaves it. Coordinates are 0-based.
class WindowModel {
 public:
  struct Cell {
    uint8_t ch;
    uint16_t attribute;
  };

  explicit WindowModel(const Layout& l)
      : width_(l.width),
        window_(l.window),
        x_(l.cursor.X),
        y_(l.cursor.Y),
        attribute_(static_cast<uint8_t>(l.attribute)),
        cells_(static_cast<size_t>(l.width) * l.height, Cell{' ', l.attribute}) {}

  // One byte of an output batch or of an echo, then the wrap check.
  void Byte(uint8_t byte) {
    switch (byte) {
      case 7:
        break;
      case 8:
        if (x_ > window_.Left) --x_;
        break;
      case 10:
        ++y_;
        break;
      case 13:
        x_ = window_.Left;
        break;
      default:
        At(x_, y_) = Cell{byte, attribute_};
        ++x_;
        break;
    }
    if (x_ > window_.Right) {
      x_ = window_.Left;
      ++y_;
    }
    while (y_ > window_.Bottom) {
      ScrollUp();
      --y_;
    }
  }

  // GotoXY: window coordinates, 1-based; outside the window nothing happens.
  void GotoXY(int x, int y) {
    if (x < 1 || y < 1 || x > window_.Right - window_.Left + 1 ||
        y > window_.Bottom - window_.Top + 1)
      return;
    x_ = window_.Left + x - 1;
    y_ = window_.Top + y - 1;
  }

  // ClrEol: blanks from the cursor to the window's right edge.
  void ClrEol() {
    for (int x = x_; x <= window_.Right; ++x) At(x, y_) = Cell{' ', attribute_};
  }

  void ClrScr() {
    for (int y = window_.Top; y <= window_.Bottom; ++y)
      for (int x = window_.Left; x <= window_.Right; ++x) At(x, y) = Cell{' ', attribute_};
    x_ = window_.Left;
    y_ = window_.Top;
  }

  // Every cell and the cursor as the console holds them.
  void Compare(const rtl::testing::MemoryConsole& console) const {
    for (size_t i = 0; i < cells_.size(); ++i) {
      const int x = static_cast<int>(i % width_), y = static_cast<int>(i / width_);
      const auto& c = console.At(x, y);
      if (c.Char != cells_[i].ch || c.Attribute != cells_[i].attribute)
        Fail("cell differs from the model", x, y);
    }
    if (console.Cursor().X != x_ || console.Cursor().Y != y_)
      Fail("cursor differs from the model", console.Cursor().X, console.Cursor().Y);
  }

 private:
  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }

  // The rows below the top move up one and leave the bottom row blank. A
  // window of one row has no rows below its top: the scroll moves nothing
  // and leaves nothing behind, so that row keeps what was written into it.
  void ScrollUp() {
    if (window_.Top == window_.Bottom) return;
    for (int y = window_.Top; y < window_.Bottom; ++y)
      for (int x = window_.Left; x <= window_.Right; ++x) At(x, y) = At(x, y + 1);
    for (int x = window_.Left; x <= window_.Right; ++x)
      At(x, window_.Bottom) = Cell{' ', attribute_};
  }

  int width_;
  rtl::SmallRect window_;
  int x_, y_;
  uint8_t attribute_;
  std::vector<Cell> cells_;
};

// A memory console that stops the run when the driver writes, fills or
// scrolls outside the window, or puts the cursor outside it.
class WindowWatch final : public rtl::testing::MemoryConsole {
 public:
  explicit WindowWatch(const Layout& l)
      : MemoryConsole(l.width, l.height, l.window, l.attribute), window_(l.window) {
    MoveCursor(l.cursor);
  }

  bool SetCursorPosition(rtl::Coord cell) override {
    Inside(cell.X, cell.Y, "cursor put outside the window");
    return MemoryConsole::SetCursorPosition(cell);
  }
  bool WriteCharacter(uint8_t ch, rtl::Coord cell) override {
    Inside(cell.X, cell.Y, "character written outside the window");
    return MemoryConsole::WriteCharacter(ch, cell);
  }
  bool WriteAttribute(uint16_t attribute, rtl::Coord cell) override {
    Inside(cell.X, cell.Y, "attribute written outside the window");
    return MemoryConsole::WriteAttribute(attribute, cell);
  }
  bool FillCharacter(uint8_t ch, uint32_t count, rtl::Coord first) override {
    InsideRun(count, first, "characters filled outside the window");
    return MemoryConsole::FillCharacter(ch, count, first);
  }
  bool FillAttribute(uint16_t attribute, uint32_t count, rtl::Coord first) override {
    InsideRun(count, first, "attributes filled outside the window");
    return MemoryConsole::FillAttribute(attribute, count, first);
  }
  bool ScrollBuffer(rtl::SmallRect source, rtl::SmallRect clip, rtl::Coord destination,
                    uint8_t fillChar, uint16_t fillAttribute) override {
    if (clip.Left != window_.Left || clip.Top != window_.Top || clip.Right != window_.Right ||
        clip.Bottom != window_.Bottom)
      Fail("scroll clipped to another rectangle than the window", clip.Left, clip.Top);
    return MemoryConsole::ScrollBuffer(source, clip, destination, fillChar, fillAttribute);
  }

 private:
  void Inside(int x, int y, const char* what) const {
    if (x < window_.Left || x > window_.Right || y < window_.Top || y > window_.Bottom)
      Fail(what, x, y);
  }
  void InsideRun(uint32_t count, rtl::Coord first, const char* what) const {
    Inside(first.X, first.Y, what);
    if (count > static_cast<uint32_t>(window_.Right - first.X + 1)) Fail(what, first.X, first.Y);
  }

  rtl::SmallRect window_;
};

}  // namespace fuzzing
