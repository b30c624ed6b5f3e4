// Text written to a console in pieces: a piece ends on a whole character,
// and a character cut at its end waits for the next piece.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/console_text.h"

namespace rtl {
namespace {

struct WholeCase {
  uint32_t codePage;
  std::string bytes;
  size_t whole;
};

TEST(WholeCharacterLength, AWriteEndsOnAWholeCharacter) {
  const WholeCase cases[] = {
      {1252, "12,35 \x80", 7},  // single bytes: every one is whole
      {932,
       "\x81\x8f"
       "12",
       4},                         // the yen sign, two bytes, then digits
      {932, "a\x81", 1},           // a lead byte at the end waits
      {932, "\x81\x8f\x81", 2},    // a trail byte that looks like a lead byte
      {65001, "a\xc3", 1},         // UTF-8: the first of two bytes waits
      {65001, "a\xc3\xa9", 3},     //
      {65001, "\xe2\x82", 0},      // two of three
      {65001, "\xe2\x82\xac", 3},  // the euro sign
      {65001, "\x82\xac", 2},      // no start at all: written as it is
  };
  for (const WholeCase& c : cases) {
    EXPECT_EQ(WholeCharacterLength(c.codePage, reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                   c.bytes.size()),
              c.whole)
        << c.codePage << " " << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace rtl
