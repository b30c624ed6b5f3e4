#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "dice.h"

namespace {

// Face t shows t + 1 pips, in 5 x 3 pictures of pips and blanks only; the
// picture is symmetric under a half turn, as a real die's face is.
TEST(DiceFaces, EachFaceShowsItsNumberOfPips) {
  for (int face = 0; face < 6; ++face) {
    int pips = 0;
    std::string picture;
    for (int row = 0; row < 3; ++row) {
      std::string_view text = DiceFaces[face][row].View();
      ASSERT_EQ(text.size(), 5u) << face << ":" << row;
      for (char c : text) {
        ASSERT_TRUE(c == 'o' || c == ' ') << face << ":" << row;
        pips += c == 'o';
      }
      picture += text;
    }
    EXPECT_EQ(pips, face + 1) << face;
    EXPECT_EQ(picture, std::string(picture.rbegin(), picture.rend())) << face;
  }
}

// Where the pips stand, as (row, column) with rows 0 to 2 from the top and
// columns 1 to 5 from the left: a mirrored face (two or three running the
// other way, six in columns) has the right count and symmetry but not these.
TEST(DiceFaces, PipsStandInTheirCells) {
  using Cells = std::set<std::pair<int, int>>;
  const Cells expected[6] = {
      {{1, 3}},
      {{0, 1}, {2, 5}},
      {{0, 5}, {1, 3}, {2, 1}},
      {{0, 1}, {0, 5}, {2, 1}, {2, 5}},
      {{0, 1}, {0, 5}, {1, 3}, {2, 1}, {2, 5}},
      {{0, 1}, {0, 3}, {0, 5}, {2, 1}, {2, 3}, {2, 5}},
  };
  for (int face = 0; face < 6; ++face) {
    Cells pips;
    for (int row = 0; row < 3; ++row) {
      std::string_view text = DiceFaces[face][row].View();
      for (size_t column = 0; column < text.size(); ++column) {
        if (text[column] == 'o') pips.insert({row, static_cast<int>(column) + 1});
      }
    }
    EXPECT_EQ(pips, expected[face]) << "face with " << face + 1 << " pips";
  }
}

}  // namespace
