// The terminal's answer to "where is the cursor?" among the keys typed
// around it: found in time, and taken out when it comes late.
#include "console/cursor_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rtl {
namespace {

TEST(FindCursorReport, FindsTheAnswerAmongKeys) {
  size_t start, length;
  int row, column;
  ASSERT_TRUE(FindCursorReport("ab\x1b[12;40Rc", start, length, row, column));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 40);
  EXPECT_FALSE(FindCursorReport("\x1b[12;4", start, length, row, column));
  EXPECT_FALSE(FindCursorReport("\x1b[1234567;1R", start, length, row, column));
}

// Stands between two reads: nothing more came for a while.
const std::string kPause = "<pause>";

struct LateCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<std::string> keys;  // the reads the decoder is given
  bool came;
};

const LateCase kLateCases[] = {
    {"whole, among keys", {"a\x1b[5;1Rb", "c"}, {"ab", "c"}, true},
    {"in pieces, keys before and after", {"a\x1b", "[5", ";1", "Rb"}, {"a", "b"}, true},
    {"only the first answer is taken out", {"\x1b[5;1R\x1b[6;1R"}, {"\x1b[6;1R"}, true},
    {"a lone Esc that goes on with no answer is the Esc key, in a read of its own",
     {"a\x1b", "x"},
     {"a", "\x1b", "x"},
     false},
    {"a lone Esc that nothing follows is the Esc key", {"\x1b", kPause}, {"\x1b"}, false},
    {"a start that the next byte shows to be none is dropped", {"\x1b[5", "x"}, {"x"}, false},
    {"a start whose rest never came is dropped", {"\x1b[5;", kPause, "y"}, {"y"}, false},
    {"other sequences pass", {"\x1b[A\x1bOP"}, {"\x1b[A\x1bOP"}, false},
};

TEST(LateCursorReport, TakesTheAnswerOutOfTheKeys) {
  for (const LateCase& c : kLateCases) {
    LateCursorReport late;
    std::vector<std::string> keys;
    for (const std::string& read : c.reads) {
      if (read == kPause) {
        std::string released = late.Release();
        if (!released.empty()) keys.push_back(released);
        continue;
      }
      for (const std::string& k : late.Take(read)) keys.push_back(k);
    }
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_EQ(late.Came(), c.came) << c.name;
    EXPECT_FALSE(late.Holds()) << c.name;
  }
}

}  // namespace
}  // namespace rtl
