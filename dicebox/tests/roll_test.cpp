#include <random>

#include "dice.h"
#include "random.h"
#include "screen_fixture.h"

namespace {

// The throws that seed 1 gives, one Random(6) per die: the reference
// generator, scaled by the high half of the product.
std::vector<int> ThrowsOfSeedOne(int skip, int count) {
  std::mt19937 reference(1);
  reference.discard(static_cast<unsigned long long>(skip));
  std::vector<int> throws;
  throws.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    throws.push_back(static_cast<int>((uint64_t{reference()} * 6) >> 32));
  return throws;
}

// The face drawn inside the frame whose upper-left corner is (x, y), or -1
// when the inside is not one of the six pictures.
int FaceInside(const ScriptedConsole& console, int x, int y) {
  for (int face = 0; face < 6; ++face) {
    bool same = true;
    for (int row = 0; row < 3; ++row) {
      same = same && console.TextAt(x + 1, y + 1 + row, 5) == DiceFaces[face][row].View();
    }
    if (same) return face;
  }
  return -1;
}

const std::string kTop = "\xC9" + std::string(5, '\xCD') + "\xBB";
const std::string kBottom = "\xC8" + std::string(5, '\xCD') + "\xBC";

class RollTest : public ScreenTest {
 protected:
  // How many frames row y holds: one upper-left corner each.
  int FramesOnRow(int y) const {
    int frames = 0;
    for (int x = 1; x <= 80; ++x) frames += console.CharAt(x, y) == 0xC9;
    return frames;
  }
};

TEST_F(RollTest, FiveDiceWithTheThrowsOfSeedOne) {
  RandSeed = 1;
  Roll(17, 9, 5);
  const int columns[] = {17, 26, 35, 44, 53};
  const int expectedFaces[] = {2, 5, 4, 5, 0};  // three, six, five, six and one pips
  for (int i = 0; i < 5; ++i) {
    int x = columns[i];
    SCOPED_TRACE(x);
    EXPECT_EQ(console.TextAt(x, 9, 7), kTop);
    EXPECT_EQ(console.TextAt(x, 13, 7), kBottom);
    for (int y = 10; y <= 12; ++y) {
      EXPECT_EQ(console.CharAt(x, y), 0xBA);
      EXPECT_EQ(console.CharAt(x + 6, y), 0xBA);
    }
    EXPECT_EQ(FaceInside(console, x, 9), expectedFaces[i]);
  }
  // Nothing else on those rows: two blank columns between the frames.
  for (int y = 9; y <= 13; ++y) {
    EXPECT_EQ(console.TextAt(1, y, 16), std::string(16, ' '));
    EXPECT_EQ(console.TextAt(60, y, 21), std::string(21, ' '));
    for (int x : {24, 25, 33, 34, 42, 43, 51, 52}) EXPECT_EQ(console.CharAt(x, y), ' ');
  }
}

TEST_F(RollTest, EachDieIsFramedThenThrownLeftToRight) {
  RandSeed = 1;
  Roll(17, 9, 2);
  // One frame as MakeBox draws it, then the face rows from the top.
  auto die = [](int x, const char* const rows[3]) {
    CellLog cells = Cells(x, 9, kTop) + Cells(x, 13, kBottom);
    for (int y = 10; y <= 12; ++y) cells = cells + Cells(x, y, "\xBA") + Cells(x + 6, y, "\xBA");
    for (int j = 0; j < 3; ++j) cells = cells + Cells(x + 1, 10 + j, rows[j]);
    return cells;
  };
  const char* const three[3] = {"    o", "  o  ", "o    "};
  const char* const six[3] = {"o o o", "     ", "o o o"};
  EXPECT_EQ(console.Log, die(17, three) + die(26, six));
}

struct ClipCase {
  int32_t x;
  int32_t numberOfDice;
  int drawn;
};

class RollClipping : public RollTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(RollClipping, DrawsAndThrowsOnlyTheDiceLeft) {
  const ClipCase& c = GetParam();
  RandSeed = 1;
  Roll(c.x, 9, c.numberOfDice);
  EXPECT_EQ(FramesOnRow(9), c.drawn) << c.x << " " << c.numberOfDice;
  // One throw per drawn die and no more: the generator goes on from there.
  std::mt19937 reference(1);
  reference.discard(static_cast<unsigned long long>(c.drawn));
  EXPECT_EQ(RandomWord(), reference());
}

// 62 + 2 x 9 reaches 80 but (80 - 62) div 9 is still 2; 63 gives 1 although
// a second frame would fit; (80 - 85) div 9 truncates to 0.
INSTANTIATE_TEST_SUITE_P(EightyColumns, RollClipping,
                         ::testing::Values(ClipCase{17, 5, 5}, ClipCase{62, 2, 2},
                                           ClipCase{63, 2, 1}, ClipCase{60, 3, 2},
                                           ClipCase{85, 1, 0}, ClipCase{1, 0, 0},
                                           ClipCase{1, -3, 0}, ClipCase{1, 9, 8},
                                           ClipCase{1, INT32_MAX, 8}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                           const ClipCase& c = info.param;
                           std::string count = c.numberOfDice == INT32_MAX ? "Max"
                                               : c.numberOfDice < 0
                                                   ? "Minus" + std::to_string(-c.numberOfDice)
                                                   : std::to_string(c.numberOfDice);
                           return "From" + std::to_string(c.x) + "_" + count + "Dice";
                         });

TEST_F(RollTest, SecondDieOfClippedRowStandsAtColumn71) {
  Roll(62, 9, 2);
  EXPECT_EQ(console.TextAt(71, 9, 7), kTop);
  EXPECT_EQ(console.TextAt(71, 13, 7), kBottom);
}

TEST_F(RollTest, RollingAgainInPlaceLeavesOnlyTheSecondThrow) {
  RandSeed = 1;
  Roll(17, 9, 5);
  Roll(17, 9, 5);
  std::vector<int> second = ThrowsOfSeedOne(5, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FaceInside(console, 17 + 9 * i, 9), second[i]) << i;
  EXPECT_EQ(FramesOnRow(9), 5);
}

}  // namespace
