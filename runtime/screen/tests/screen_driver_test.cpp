/*
 * Checks the driver's start, its window commands and its output batches against the cells, cursor
 * and code pages of an in-memory console. A console is set up first, then the session starts the
 * driver, which takes the window and attribute from it. Several windows start away from the
 * buffer's corner and are surrounded by old cells, so a mix-up between window and buffer
 * coordinates shows as a damaged neighbour. Windows and GotoXY count from 1, whereas the console's
 * cells and cursor count from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/screen_session.h"

namespace rtl {
namespace {

using testing::MemoryConsole;
using testing::ScreenSession;
using testing::Write;

// The two attributes differ so that a cell the driver has blanked or written can be told from one
// it never touched.
constexpr uint16_t kOld = 0x70;   // cells the program found on the screen
constexpr uint16_t kAttr = 0x1E;  // the console's attribute when the program starts

// Takes zero-based buffer coordinates, not window ones. The cast to a byte keeps characters above
// 127 comparable where char is signed.
void ExpectCell(const MemoryConsole& c, int x, int y, char ch, uint16_t attribute) {
  EXPECT_EQ(c.At(x, y).Char, static_cast<uint8_t>(ch)) << "cell " << x << "," << y;
  EXPECT_EQ(c.At(x, y).Attribute, attribute) << "cell " << x << "," << y;
}

void ExpectCursor(const MemoryConsole& c, int x, int y) {
  EXPECT_EQ(c.Cursor().X, x);
  EXPECT_EQ(c.Cursor().Y, y);
}

// Each edge is the console's zero-based edge plus one, so columns 10 to 89 become 11 to 90. Output
// has the same action for transfer and flush, while flushing Input has an action of its own. Both
// buffers' users rely on Input starting empty, so that the first read goes to the editor.
TEST(ScreenDriverStart, TakesWindowAndAttributeAndAttachesTheStandardChannels) {
  MemoryConsole console(120, 300, SmallRect{10, 100, 89, 124}, 0x1E);
  ScreenSession session(console);

  EXPECT_EQ(WindMinX, 11);
  EXPECT_EQ(WindMinY, 101);
  EXPECT_EQ(WindMaxX, 90);
  EXPECT_EQ(WindMaxY, 125);
  EXPECT_EQ(TextAttr, 0x1E);

  EXPECT_EQ(Output.Mode, FileMode::Output);
  EXPECT_EQ(Output.InOutFunc, CrtWrite);
  EXPECT_EQ(Output.FlushFunc, CrtWrite);
  EXPECT_EQ(Output.CloseFunc, CrtClose);
  EXPECT_EQ(Input.Mode, FileMode::Input);
  EXPECT_EQ(Input.InOutFunc, CrtRead);
  EXPECT_EQ(Input.FlushFunc, CrtReturn);
  EXPECT_EQ(Input.CloseFunc, CrtClose);
  EXPECT_EQ(Input.BufPos, 0u);
  EXPECT_EQ(Input.BufEnd, 0u);
  EXPECT_EQ(InOutRes, 0);
}

// The console is detached before the session starts because the start is when the window is read.
// The window shrinks to the single cell 1, 1, and every command must still run through without
// setting an I/O error.
TEST(ScreenDriverStart, WithoutAConsoleTheWindowIsOneCellAndNothingFails) {
  MemoryConsole console;
  console.Detach();
  ScreenSession session(console);

  EXPECT_EQ(WindMinX, 1);
  EXPECT_EQ(WindMinY, 1);
  EXPECT_EQ(WindMaxX, 1);
  EXPECT_EQ(WindMaxY, 1);
  EXPECT_EQ(TextAttr, 0);

  ClrScr();
  GotoXY(1, 1);
  ClrEol();
  WriteText(Output, "Eat at Kiv's!");
  FinishLine(Output);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(console.At(0, 0).Char, ' ');
}

TEST(ClrScr, ClearsOnlyAWindowFurtherDownTheBuffer) {
  // The console had scrolled before the program started.
  MemoryConsole console(80, 300, SmallRect{0, 100, 79, 124}, kAttr);
  console.FillBuffer('#', kOld);
  ScreenSession session(console);

  ClrScr();

  // Rows 99 and 125 border the window on either side, so clearing one row too many, or counting
  // from the top of the buffer, would be caught here.
  for (int y : {99, 125}) {
    for (int x : {0, 79}) ExpectCell(console, x, y, '#', kOld);
  }
  for (int y = 100; y <= 124; ++y) {
    EXPECT_EQ(console.Text(0, y, 80), std::string(80, ' ')) << "row " << y;
    for (int x : {0, 40, 79}) EXPECT_EQ(console.At(x, y).Attribute, kAttr);
  }
  ExpectCursor(console, 0, 100);
}

// The window is narrower than the buffer, so each row has to be cleared as its own stretch of
// columns 10 to 29. One run across whole rows would wipe the old cells on both sides.
TEST(ClrScr, LeavesColumnsBesideTheWindowAlone) {
  MemoryConsole console(60, 10, SmallRect{10, 2, 29, 5}, kAttr);
  console.FillBuffer('#', kOld);
  ScreenSession session(console);

  ClrScr();

  for (int y = 2; y <= 5; ++y) {
    ExpectCell(console, 9, y, '#', kOld);
    ExpectCell(console, 10, y, ' ', kAttr);
    ExpectCell(console, 29, y, ' ', kAttr);
    ExpectCell(console, 30, y, '#', kOld);
  }
  ExpectCell(console, 10, 1, '#', kOld);
  ExpectCell(console, 10, 6, '#', kOld);
  ExpectCursor(console, 10, 2);
}

// Valid cells map to one less in each direction, so 15, 11 ends at 14, 10. A zero or a value past
// the edge leaves the cursor at 5, 5; it is neither clamped nor moved along one axis only.
TEST(GotoXY, MovesInsideTheWindowAndIgnoresEverythingElse) {
  struct Case {
    uint8_t x, y;
    int cellX, cellY;  // where the cursor ends, 0-based; it starts at (5, 5)
  } cases[] = {
      {15, 11, 14, 10}, {1, 1, 0, 0},  {80, 25, 79, 24}, {0, 5, 5, 5},
      {81, 5, 5, 5},    {5, 26, 5, 5}, {5, 0, 5, 5},     {255, 255, 5, 5},
  };
  for (const Case& c : cases) {
    MemoryConsole console;
    ScreenSession session(console);
    // The cursor is placed through the console itself, so the starting point does not depend on
    // the function under test.
    console.MoveCursor(Coord{5, 5});
    GotoXY(c.x, c.y);
    // Without the conversion to int, the byte-sized coordinates would be printed as characters in
    // a failure message.
    EXPECT_EQ(console.Cursor().X, c.cellX) << int{c.x} << "," << int{c.y};
    EXPECT_EQ(console.Cursor().Y, c.cellY) << int{c.x} << "," << int{c.y};
  }
}

TEST(GotoXY, CountsFromAWindowFurtherDownTheBuffer) {
  MemoryConsole console(80, 300, SmallRect{0, 100, 79, 124});
  ScreenSession session(console);
  GotoXY(1, 1);
  ExpectCursor(console, 0, 100);
  GotoXY(15, 25);
  ExpectCursor(console, 14, 124);
  // Row 26 exists in the buffer but lies below the 25-row window, so the cursor must stay at row
  // 124.
  GotoXY(15, 26);
  ExpectCursor(console, 14, 124);
}

TEST(ClrEol, ClearsToTheWindowsRightEdgeAndLeavesTheCursor) {
  MemoryConsole console(60, 10, SmallRect{10, 2, 29, 5}, kAttr);
  console.FillBuffer('#', kOld);
  ScreenSession session(console);
  // Window cell 5, 2 is buffer column 10 + 4 = 14 and row 2 + 1 = 3, so columns 14 to 29 are to be
  // cleared.
  GotoXY(5, 2);

  ClrEol();

  ExpectCell(console, 13, 3, '#', kOld);
  for (int x = 14; x <= 29; ++x) ExpectCell(console, x, 3, ' ', kAttr);
  ExpectCell(console, 30, 3, '#', kOld);
  ExpectCell(console, 14, 2, '#', kOld);
  ExpectCell(console, 14, 4, '#', kOld);
  ExpectCursor(console, 14, 3);
}

// With the cursor at column 40 and the right edge at 29, the count of cells to clear, 29 - 40 + 1,
// is negative. It has to mean nothing to do and must not reach a fill as a huge length.
TEST(ClrEol, ACursorRightOfTheWindowClearsNothing) {
  MemoryConsole console(60, 10, SmallRect{10, 2, 29, 5}, kAttr);
  console.FillBuffer('#', kOld);
  ScreenSession session(console);
  console.MoveCursor(Coord{40, 3});

  ClrEol();

  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(console.Text(0, y, 60), std::string(60, '#')) << "row " << y;
  }
}

TEST(CrtWrite, WritesAtTheCursorInTextAttrAndSendsOneBatch) {
  MemoryConsole console(80, 25, SmallRect{0, 0, 79, 24}, kAttr);
  console.FillBuffer('#', kOld);
  console.SetCodePages(437, 1252);
  ScreenSession session(console);
  GotoXY(15, 11);
  // The count is taken after GotoXY, so the difference covers only the text and its line ending,
  // which must leave together as one batch.
  int flushes = console.Flushes();

  WriteText(Output, "Eat at Kiv's!");
  FinishLine(Output);

  EXPECT_EQ(console.Flushes(), flushes + 1);
  EXPECT_EQ(console.Text(14, 10, 13), "Eat at Kiv's!");
  for (int x = 14; x <= 26; ++x) {
    EXPECT_EQ(console.At(x, 10).Attribute, kAttr);
    EXPECT_EQ(console.At(x, 10).CodePage, 1252u) << "shown in the system's code page";
  }
  ExpectCell(console, 13, 10, '#', kOld);
  ExpectCell(console, 27, 10, '#', kOld);
  ExpectCursor(console, 0, 11);
  EXPECT_EQ(console.GetOutputCP(), 437u) << "the console's code page is given back";
  EXPECT_EQ(Output.BufPos, 0u);
  EXPECT_EQ(InOutRes, 0);
}

// The wrap happens as soon as column 80 is filled, not when the next character comes. The line
// ending then moves down once more, which is why row 1 stays empty.
TEST(CrtWrite, WrapsAFullRowAndALineEndingThenLeavesAnEmptyRow) {
  MemoryConsole console;
  ScreenSession session(console);
  ClrScr();

  Write(std::string(80, 'a'));
  ExpectCursor(console, 0, 1);
  FinishLine(Output);
  ExpectCursor(console, 0, 2);

  EXPECT_EQ(console.WindowRow(0), std::string(80, 'a'));
  EXPECT_EQ(console.WindowRow(1), "");
}

// BEL, BS, LF and CR take no cell; other control bytes, such as tab, fill one like a letter. In
// abc, BS, BS, X the column goes from 3 back to 1, X replaces b and the cursor ends at 2. LF moves
// down without returning to the left edge, so cd lands in columns 2 and 3 of the next row.
TEST(CrtWrite, ControlBytesActOnThePositionOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::string row;  // window row 0 afterwards
    int cursorX, cursorY;
  } cases[] = {
      {"BelWritesNothing", "ab\acd", "abcd", 4, 0},
      {"BsStepsBackWithoutErasing", "abc\b\bX", "aXc", 2, 0},
      {"BsAtTheLeftEdgeStays", "\b\bab", "ab", 2, 0},
      {"LfKeepsTheColumn", "ab\ncd", "ab", 4, 1},
      {"CrGoesToTheLeftEdge", "abc\rX", "Xbc", 1, 0},
      {"OtherControlBytesAreCells", "a\tb\x01", "a\tb\x01", 4, 0},
  };
  for (const Case& c : cases) {
    MemoryConsole console;
    ScreenSession session(console);
    ClrScr();
    Write(c.text);
    EXPECT_EQ(console.WindowRow(0), c.row) << c.name;
    EXPECT_EQ(console.Cursor().X, c.cursorX) << c.name;
    EXPECT_EQ(console.Cursor().Y, c.cursorY) << c.name;
  }
}

// Four steps back from column 12 stop at 10, the window's left edge, so X replaces a and b stays.
TEST(CrtWrite, BsStopsAtTheLeftEdgeOfAWindowThatDoesNotStartAtColumnOne) {
  MemoryConsole console(60, 10, SmallRect{10, 2, 29, 5});
  ScreenSession session(console);
  ClrScr();
  Write("ab\b\b\b\bX");
  EXPECT_EQ(console.Text(10, 2, 2), "Xb");
  ExpectCursor(console, 11, 2);
}

// Each of the five rows is filled through its own GotoXY without a line ending, so nothing scrolls
// before FinishLine. That call drops row 1, moves the others up and blanks the last row in the
// window's attribute. It also takes the cursor from the middle of the row to the left edge.
TEST(CrtWrite, ALineEndingOnTheLastRowScrollsTheWindowOnly) {
  MemoryConsole console(40, 12, SmallRect{5, 2, 24, 6}, kAttr);
  console.FillBuffer('#', kOld);
  ScreenSession session(console);
  ClrScr();
  for (int row = 1; row <= 5; ++row) {
    GotoXY(1, static_cast<uint8_t>(row));
    Write("row " + std::to_string(row));
  }
  GotoXY(7, 5);

  FinishLine(Output);

  EXPECT_EQ(console.Text(5, 2, 5), "row 2");
  EXPECT_EQ(console.Text(5, 5, 5), "row 5");
  EXPECT_EQ(console.Text(5, 6, 20), std::string(20, ' '));
  for (int x = 5; x <= 24; ++x) EXPECT_EQ(console.At(x, 6).Attribute, kAttr);
  ExpectCursor(console, 5, 6);
  // Beside, above and below the window nothing moved.
  ExpectCell(console, 4, 6, '#', kOld);
  ExpectCell(console, 25, 6, '#', kOld);
  EXPECT_EQ(console.Text(0, 1, 40), std::string(40, '#'));
  EXPECT_EQ(console.Text(0, 7, 40), std::string(40, '#'));
}

// Filling the last cell wraps like any full row, and below the last row a wrap means scrolling. Z
// therefore ends up one row higher, and the text at the top is gone.
TEST(CrtWrite, TheBottomRightCellScrollsAtOnce) {
  MemoryConsole console(10, 3, SmallRect{0, 0, 9, 2}, kAttr);
  ScreenSession session(console);
  ClrScr();
  Write("top");
  GotoXY(10, 3);

  Write("Z");

  EXPECT_EQ(console.WindowRow(0), "");
  EXPECT_EQ(console.WindowRow(1), "         Z");
  EXPECT_EQ(console.WindowRow(2), "");
  ExpectCursor(console, 0, 2);
}

// A flush with nothing buffered still goes to the device as a batch, so the cursor has to be
// carried through it unchanged.
TEST(CrtWrite, AnEmptyBatchPutsTheCursorBackWhereItWas) {
  MemoryConsole console;
  ScreenSession session(console);
  GotoXY(30, 7);
  int flushes = console.Flushes();

  FlushText(Output);

  ExpectCursor(console, 29, 6);
  EXPECT_EQ(console.Flushes(), flushes + 1);
  EXPECT_EQ(InOutRes, 0);
}

TEST(CrtWrite, TextLongerThanTheChannelBufferGoesOutWhole) {
  MemoryConsole console;
  ScreenSession session(console);
  ClrScr();
  std::string text;
  // The alphabet repeats every 26 letters, which does not divide the row width of 80, so a piece
  // lost or repeated between two transfers would shift the text visibly.
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);

  Write(text);

  std::string shown;
  for (int row = 0; row < 4; ++row) shown += console.Text(0, row, 80);
  EXPECT_EQ(shown.substr(0, 300), text);
  // 300 characters fill three rows of 80 and 60 cells of the fourth, so the cursor ends at column
  // 60 of row 3.
  ExpectCursor(console, 300 % 80, 3);
}

}  // namespace
}  // namespace rtl
