#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/posix/terminal_console.h"

namespace rtl {
namespace {

struct CharsetCase {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  bool utf8;
};

void SetOrClear(const char* variable, const char* value) {
  if (value == nullptr) {
    unsetenv(variable);
  } else {
    setenv(variable, value, 1);
  }
}

// Which locale settings make the terminal UTF-8. Names of locales that are
// not installed here still say their character set.
TEST(TerminalCharset, FollowsTheLocaleThatSelectsTheCharacterType) {
  // clang-format off
  const CharsetCase cases[] = {
      {nullptr, nullptr, nullptr, true},  // no locale chosen at all
      {"", "", "", true},
      {"C", nullptr, nullptr, false},
      {"POSIX", nullptr, nullptr, false},
      {"C.UTF-8", nullptr, nullptr, true},
      {"en_US.ISO-8859-1", nullptr, nullptr, false},
      {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, "ru_RU.KOI8-R", "en_US.UTF-8", false},
      {"C", nullptr, "ru_RU.KOI8-R", false},
      {"C.UTF-8", nullptr, "ru_RU.KOI8-R", true},
      {"", "", "ja_JP.EUC-JP", false},
  };
  // clang-format on
  for (const CharsetCase& c : cases) {
    SetOrClear("LC_ALL", c.lcAll);
    SetOrClear("LC_CTYPE", c.lcCtype);
    SetOrClear("LANG", c.lang);
    EXPECT_EQ(TerminalCharsetIsUtf8(), c.utf8)
        << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
        << " LC_CTYPE=" << (c.lcCtype ? c.lcCtype : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  unsetenv("LANG");
}

}  // namespace
}  // namespace rtl
