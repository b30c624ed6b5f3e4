// A locale's answer carried over into the character set the terminal shows.
#include "platform/posix/single_byte_answer.h"

#include <gtest/gtest.h>

#include <iterator>

namespace rtl {
namespace {

constexpr char kAscii[] = "ANSI_X3.4-1968";

// An answer the terminal's set cannot write in full is no answer, also where
// the C library's conversion would drop a character instead of failing (it
// does so with U+E0000 to U+E007F); one it can write is carried over.
TEST(SingleByteAnswer, CarriedIntoTheTerminalsSetOnlyWhole) {
  const std::optional<std::string> none;
  const struct {
    LCTYPE Type;
    const char* Answer;
    const char* Codeset;
    const char* Terminal;
    std::optional<std::string> Shown;
  } cases[] = {
      // U+E0016 then "J": nothing of it may show as "J" alone.
      {LOCALE_SCURRENCY, "\xD3\x36\x98\x30J", "GB18030", kAscii, none},
      {LOCALE_SCURRENCY, "\xD3\x36\x98\x30J", "GB18030", "GB18030", "\xD3\x36\x98\x30J"},
      {LOCALE_SMONTHNAME1, "a\U000E0016b", "UTF-8", "ISO-8859-1", none},
      {LOCALE_SMONTHNAME1, "a\U000E0016b", "UTF-8", "GB18030", "a\xD3\x36\x98\x30\x62"},
      {LOCALE_SMONTHNAME1, "caf\u00E9", "UTF-8", "ISO-8859-1", "caf\xE9"},
      {LOCALE_SMONTHNAME1, "caf\u00E9", "UTF-8", kAscii, none},
      {LOCALE_SCURRENCY, "\xD2\xD5\xC2", "KOI8-R", "UTF-8", "\u0440\u0443\u0431"},
      {LOCALE_STHOUSAND, "\u00A0", "UTF-8", kAscii, " "},  // the ASCII stand-in
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i << ", " << c.Codeset << " on " << c.Terminal);
    EXPECT_EQ(SingleByteAnswer(c.Type, c.Answer, c.Codeset, c.Terminal), c.Shown);
  }
}

}  // namespace
}  // namespace rtl
