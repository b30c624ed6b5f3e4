#pragma once
// Test helpers: the in-memory console behind the screen driver, recording
// every cell written in the order of output and, whenever the program waits
// for a key and none is queued, running the next step of a script. Columns
// and rows here are 1-based window coordinates, as the program uses them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_driver.h"
#include "testing/memory_console.h"

struct WrittenCell {
  int Column;
  int Row;
  uint8_t Char;
  bool operator==(const WrittenCell&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const WrittenCell& c) {
  return os << "(" << c.Column << "," << c.Row << ",'" << static_cast<char>(c.Char) << "')";
}

using CellLog = std::vector<WrittenCell>;

// The cells that `text` fills from column x of row y, left to right.
inline CellLog Cells(int x, int y, std::string_view text) {
  CellLog cells;
  for (char c : text) cells.push_back({x++, y, static_cast<uint8_t>(c)});
  return cells;
}

inline CellLog operator+(CellLog a, const CellLog& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ScriptedConsole : public rtl::testing::MemoryConsole {
 public:
  // A window over the whole buffer; 80 x 24 unless said otherwise.
  ScriptedConsole(int width = 80, int height = 24)
      : MemoryConsole(width, height,
                      rtl::SmallRect{0, 0, static_cast<int16_t>(width - 1),
                                     static_cast<int16_t>(height - 1)}) {}

  bool WriteCharacter(uint8_t ch, rtl::Coord cell) override {
    Log.push_back({cell.X + 1, cell.Y + 1, ch});
    return MemoryConsole::WriteCharacter(ch, cell);
  }

  bool GetNumberOfInputEvents(uint32_t& count) override {
    if (PendingEvents() == 0 && nextStep_ < Steps.size()) {
      // The step may add steps, so take it out before running it.
      std::function<void()> step = Steps[nextStep_++];
      step();
    }
    return MemoryConsole::GetNumberOfInputEvents(count);
  }

  // Row `row`, trailing blanks removed.
  std::string Row(int row) const { return WindowRow(row - 1); }
  std::string TextAt(int column, int row, int length) const {
    return Text(column - 1, row - 1, length);
  }
  uint8_t CharAt(int column, int row) const { return At(column - 1, row - 1).Char; }
  int CursorColumn() const { return Cursor().X + 1; }
  int CursorRow() const { return Cursor().Y + 1; }
  size_t StepsRun() const { return nextStep_; }

  CellLog Log;
  std::vector<std::function<void()>> Steps;

 private:
  size_t nextStep_ = 0;
};

// The console installed and the screen driver behind Output and Input.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { rtl::CrtStart(); }

  ScriptedConsole console;

 private:
  rtl::testing::ActiveConsoleScope scope_{console};
};
