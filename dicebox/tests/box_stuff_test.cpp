#include "box_stuff.h"

#include "screen_fixture.h"

namespace {

using rtl::GotoXY;

// Readable pieces, so the expected cells spell the frame out.
const LineRec kAscii = {.ULCorner = "1",
                        .URCorner = "2",
                        .LLCorner = "3",
                        .LRCorner = "4",
                        .HBar = "-",
                        .VBar = "|",
                        .LineCross = "+",
                        .TDown = "T",
                        .TUp = "U",
                        .TRight = "R",
                        .TLeft = "L"};

class MakeBoxTest : public ScreenTest {};

TEST_F(MakeBoxTest, BannerFrameIsCentredAndDrawnInOrder) {
  console.FillBuffer('.', 7);
  MakeBox(-1, 1, 25, 3, PCLineChars);

  const std::string top = "\xC9" + std::string(23, '\xCD') + "\xBB";
  const std::string bottom = "\xC8" + std::string(23, '\xCD') + "\xBC";
  // Top edge, bottom edge, then the side row, left bar first.
  EXPECT_EQ(console.Log,
            Cells(27, 1, top) + Cells(27, 3, bottom) + Cells(27, 2, "\xBA") + Cells(51, 2, "\xBA"));
  EXPECT_EQ(console.TextAt(27, 1, 25), top);
  EXPECT_EQ(console.TextAt(27, 2, 25), "\xBA" + std::string(23, '.') + "\xBA");
  EXPECT_EQ(console.TextAt(27, 3, 25), bottom);
  // The cursor stands just after the last piece written.
  EXPECT_EQ(console.CursorColumn(), 52);
  EXPECT_EQ(console.CursorRow(), 2);
}

TEST_F(MakeBoxTest, DieFrame) {
  MakeBox(35, 9, 7, 5, kAscii);
  EXPECT_EQ(console.Log, Cells(35, 9, "1-----2") + Cells(35, 13, "3-----4") + Cells(35, 10, "|") +
                             Cells(41, 10, "|") + Cells(35, 11, "|") + Cells(41, 11, "|") +
                             Cells(35, 12, "|") + Cells(41, 12, "|"));
}

struct SizeCase {
  const char* name;
  int32_t width;
  int32_t height;
  CellLog expected;  // drawn at X = 10, Y = 5
};

class MakeBoxSize : public ScreenTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MakeBoxSize, DrawsTheseCellsInThisOrder) {
  MakeBox(10, 5, GetParam().width, GetParam().height, kAscii);
  EXPECT_EQ(console.Log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeSizes, MakeBoxSize,
    ::testing::Values(
        SizeCase{"Width2CornersSideBySide", 2, 3,
                 Cells(10, 5, "12") + Cells(10, 7, "34") + Cells(10, 6, "|") + Cells(11, 6, "|")},
        // Both corners still, but both side bars land in column X.
        SizeCase{"Width1", 1, 3,
                 Cells(10, 5, "12") + Cells(10, 7, "34") + Cells(10, 6, "|") + Cells(10, 6, "|")},
        SizeCase{"Width0", 0, 3,
                 Cells(10, 5, "12") + Cells(10, 7, "34") + Cells(10, 6, "|") + Cells(9, 6, "|")},
        SizeCase{"Height2NoSides", 4, 2, Cells(10, 5, "1--2") + Cells(10, 6, "3--4")},
        SizeCase{"Height1BottomOverTop", 4, 1, Cells(10, 5, "1--2") + Cells(10, 5, "3--4")},
        SizeCase{"Height0BottomAbove", 4, 0, Cells(10, 5, "1--2") + Cells(10, 4, "3--4")},
        SizeCase{"HeightNegative", 4, -2, Cells(10, 5, "1--2") + Cells(10, 2, "3--4")}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

struct CentringCase {
  int32_t x;
  int32_t width;
  int firstColumn;  // of the top edge
  int firstRow;
};

class MakeBoxCentring : public ScreenTest, public ::testing::WithParamInterface<CentringCase> {};

TEST_P(MakeBoxCentring, StartsTheTopEdgeHere) {
  const CentringCase& c = GetParam();
  GotoXY(5, 10);  // where pieces land when the position is refused
  MakeBox(c.x, 1, c.width, 3, kAscii);
  ASSERT_FALSE(console.Log.empty());
  EXPECT_EQ(console.Log.front().Column, c.firstColumn) << c.x << " " << c.width;
  EXPECT_EQ(console.Log.front().Row, c.firstRow) << c.x << " " << c.width;
  EXPECT_EQ(console.Log.size(), 2u * static_cast<size_t>(c.width) + 2u);
}

// (80 - Width) div 2 truncates toward zero: 81 gives 0, and 0 is a column
// GotoXY refuses; 82 gives -1, which reaches it as 255, outside the window.
INSTANTIATE_TEST_SUITE_P(Widths, MakeBoxCentring,
                         ::testing::Values(CentringCase{-1, 25, 27, 1}, CentringCase{-5, 7, 36, 1},
                                           CentringCase{-1, 78, 1, 1}, CentringCase{-1, 80, 5, 10},
                                           CentringCase{-1, 81, 5, 10}, CentringCase{-1, 82, 5, 10},
                                           CentringCase{0, 7, 5, 10}),
                         [](const ::testing::TestParamInfo<CentringCase>& info) {
                           const CentringCase& c = info.param;
                           std::string x =
                               c.x < 0 ? "Minus" + std::to_string(-c.x) : std::to_string(c.x);
                           return "X" + x + "_Width" + std::to_string(c.width);
                         });

// Only a window wider than 255 columns tells 0 (refused) from 255 (a column).
TEST(MakeBoxWideWindow, Width81CentresAtZeroAndWidth82At255) {
  ScriptedConsole console(300, 10);
  rtl::testing::ActiveConsoleScope scope(console);
  rtl::CrtStart();
  GotoXY(5, 6);
  MakeBox(-1, 1, 81, 3, kAscii);
  EXPECT_EQ(console.Log.front(), (WrittenCell{5, 6, '1'}));
  console.Log.clear();
  MakeBox(-1, 1, 82, 3, kAscii);
  EXPECT_EQ(console.Log.front(), (WrittenCell{255, 1, '1'}));
}

TEST_F(MakeBoxTest, Width80FromZeroFollowsTheCursor) {
  GotoXY(5, 10);
  MakeBox(-1, 1, 80, 3, kAscii);
  // The top edge runs from the cursor and wraps; the bottom edge goes on
  // from there, the left bar after it, and only the right bar finds its
  // column (79).
  const std::string edge = "1" + std::string(78, '-');
  EXPECT_EQ(console.Log, Cells(5, 10, edge.substr(0, 76)) + Cells(1, 11, edge.substr(76) + "2") +
                             Cells(5, 11, "3" + std::string(75, '-')) +
                             Cells(1, 12, std::string(3, '-') + "4") + Cells(5, 12, "|") +
                             Cells(79, 2, "|"));
}

TEST_F(MakeBoxTest, CoordinatesKeepTheirLow8Bits) {
  MakeBox(10, 5, 3, 3, kAscii);
  CellLog direct = console.Log;
  console.Log.clear();
  MakeBox(256 + 10, 512 + 5, 3, 3, kAscii);
  EXPECT_EQ(console.Log, direct);
}

TEST_F(MakeBoxTest, DrawingAgainRewritesTheSameCellsAndLeavesTheInside) {
  console.FillBuffer('.', 7);
  console.PutText(10, 5, "abcde", 7);  // inside the frame: columns 11-15 of row 6
  MakeBox(10, 5, 7, 4, PCLineChars);
  CellLog first = console.Log;
  console.Log.clear();
  MakeBox(10, 5, 7, 4, PCLineChars);
  EXPECT_EQ(console.Log, first);
  EXPECT_EQ(console.TextAt(11, 6, 5), "abcde");
  EXPECT_EQ(console.TextAt(11, 7, 5), ".....");
}

TEST_F(MakeBoxTest, WritesEachPieceWhole) {
  LineRec wide = kAscii;
  wide.ULCorner = "<<";
  wide.HBar = "ab";
  wide.VBar = "[]";
  MakeBox(1, 1, 4, 3, wide);
  EXPECT_EQ(console.Log,
            Cells(1, 1, "<<abab2") + Cells(1, 3, "3abab4") + Cells(1, 2, "[]") + Cells(4, 2, "[]"));
  // Pieces are cut to four characters.
  wide.HBar = "123456";
  EXPECT_EQ(wide.HBar.View(), "1234");
}

}  // namespace
