#include <gtest/gtest.h>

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

}  // namespace
