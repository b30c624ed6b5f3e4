// The locale answers of the user's POSIX locale, against locales built for
// the tests (LOCPATH points at them).
#include "platform/posix/locale_info.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <monetary.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "currency_to_text.h"
#include "international.h"

namespace rtl {
namespace {

std::optional<std::string> Query(LocaleSource& source, LCTYPE type, int size = 256) {
  char buffer[256];
  int result = source.GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, size);
  if (result < 1) return std::nullopt;
  return std::string(buffer, result - 1);
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != s.npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

// The locale's own money text, with the stand-ins the answers use.
std::string StrfmonText(const char* name, double amount) {
  locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  EXPECT_NE(locale, nullptr) << name;
  if (locale == nullptr) return "";
  char text[128];
  ssize_t n = strfmon_l(text, sizeof text, locale, "%n", amount);
  freelocale(locale);
  std::string s(text, n < 0 ? 0 : n);
  s = ReplaceAll(s, "\u202F", " ");
  s = ReplaceAll(s, "\u00A0", " ");
  return ReplaceAll(s, "\u2019", "'");
}

std::string WithoutSpaces(std::string s) {
  return ReplaceAll(std::move(s), " ", "");
}

TEST(LocaleInfo, LayoutCodesAgreeWithTheLocalesOwnMoneyText) {
  struct Case {
    const char* Locale;
    int CurrencyFormat;
    int NegCurrFormat;
    // Whether some layout code has the locale's spaces exactly where the
    // locale puts them; else only the pieces and their order agree.
    bool SpacesToo;
  } cases[] = {
      {"en_US.UTF-8", 0, 1, true},   {"de_DE.UTF-8", 3, 8, true}, {"sv_SE.UTF-8", 3, 8, true},
      {"fr_FR.UTF-8", 3, 8, true},   {"ja_JP.UTF-8", 0, 2, true}, {"nl_NL.UTF-8", 2, 12, true},
      {"de_CH.UTF-8", 2, 12, false}, {"pt_BR.UTF-8", 2, 9, true}, {"da_DK.UTF-8", 2, 12, true},
      {"uk_UA.UTF-8", 1, 8, true},   {"en_HK.UTF-8", 0, 0, true}, {"el_GR.UTF-8", 1, 5, true},
      {"vi_VN.UTF-8", 1, 1, true},   {"nn_NO.UTF-8", 2, 1, true}, {"ar_AE.UTF-8", 2, 11, true},
      {"fr_CA.UTF-8", 3, 15, true},
  };
  const Currency amount = 1234.56_cur;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Locale);
    auto locale = OpenPosixLocale(c.Locale);
    TFormatSettings s = InitialFormatSettings();
    GetLocaleFormatSettings(*locale, LOCALE_USER_DEFAULT, s);
    EXPECT_EQ(s.CurrencyFormat, c.CurrencyFormat);
    EXPECT_EQ(s.NegCurrFormat, c.NegCurrFormat);

    const std::string positive = FloatToStrF(amount, FloatFormatKind::Money, 9999, -1, s);
    const std::string negative = FloatToStrF(-amount, FloatFormatKind::Money, 9999, -1, s);
    EXPECT_EQ(positive, StrfmonText(c.Locale, 1234.56));
    if (c.SpacesToo) {
      EXPECT_EQ(negative, StrfmonText(c.Locale, -1234.56));
    } else {
      EXPECT_EQ(WithoutSpaces(negative), WithoutSpaces(StrfmonText(c.Locale, -1234.56)));
    }
  }
}

TEST(LocaleInfo, LayoutCodesForConventionsNoLocaleHereUses) {
  struct Case {
    int CsPrecedes, SepBySpace, SignPosn;
    int Positive, Negative;
  } cases[] = {
      {1, 0, 0, 0, 0},          {1, 1, 0, 2, 14},         {0, 0, 0, 1, 4},   {0, 1, 0, 3, 15},
      {1, 0, 2, 0, 3},          {1, 1, 2, 2, 11},         {0, 0, 2, 1, 7},   {0, 1, 2, 3, 10},
      {0, 0, 3, 1, 6},          {0, 2, 3, 3, 13},         {0, 1, 3, 3, 13},  {1, 0, 4, 0, 2},
      {1, 2, 1, 0, 9},          {0, 2, 2, 1, 10},         {1, 1, 3, 2, 9},   {0, 0, 4, 1, 7},
      {CHAR_MAX, 0, 1, -1, -1}, {1, CHAR_MAX, 1, -1, -1}, {1, 3, 1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.CsPrecedes << c.SepBySpace << c.SignPosn);
    EXPECT_EQ(PositiveCurrencyLayout(c.CsPrecedes, c.SepBySpace, c.SignPosn), c.Positive);
    EXPECT_EQ(NegativeCurrencyLayout(c.CsPrecedes, c.SepBySpace, c.SignPosn), c.Negative);
  }
  EXPECT_EQ(NegativeCurrencyLayout(1, 0, CHAR_MAX), -1);
  EXPECT_EQ(PositiveCurrencyLayout(1, 1, CHAR_MAX), 2);
}

TEST(LocaleInfo, AnswersAreSingleByteText) {
  auto sv = OpenPosixLocale("sv_SE.UTF-8");
  EXPECT_EQ(Query(*sv, LOCALE_STHOUSAND, 4), " ");  // U+202F
  EXPECT_EQ(Query(*sv, LOCALE_SCURRENCY), "kr");
  auto ch = OpenPosixLocale("de_CH.UTF-8");
  EXPECT_EQ(Query(*ch, LOCALE_STHOUSAND, 4), "'");  // U+2019
  // The same character in a character set that writes it in two bytes.
  auto chJapanese = OpenPosixLocale("de_CH.EUC-JP");
  EXPECT_EQ(Query(*chJapanese, LOCALE_STHOUSAND, 4), "'");
  // A one-byte character of such a set passes on as it is.
  auto ru = OpenPosixLocale("ru_RU.KOI8-R");
  EXPECT_EQ(Query(*ru, LOCALE_STHOUSAND), "\x9A");  // KOI8-R's no-break space
  EXPECT_EQ(Query(*ru, LOCALE_SCURRENCY), "\xD2\xD5\xC2");
  // Strings pass on as the locale's bytes.
  auto de = OpenPosixLocale("de_DE.UTF-8");
  EXPECT_EQ(Query(*de, LOCALE_SCURRENCY), "\u20AC");
  EXPECT_EQ(Query(*de, LOCALE_SMONTHNAME1 + 2), "M\u00E4rz");
  // A separator that is one character in several bytes, with no stand-in,
  // is no answer: its fallback applies rather than half a character.
  auto arabic = OpenPosixLocale("xx_SEP.UTF-8");
  EXPECT_EQ(Query(*arabic, LOCALE_SDECIMAL), std::nullopt);
  EXPECT_EQ(Query(*arabic, LOCALE_STHOUSAND), std::nullopt);
  // Text with a control character in it is no answer either.
  EXPECT_EQ(Query(*arabic, LOCALE_SCURRENCY), std::nullopt);
  TFormatSettings s = InitialFormatSettings();
  GetLocaleFormatSettings(*arabic, LOCALE_USER_DEFAULT, s);
  EXPECT_EQ(FloatToStrF(1234.56_cur, FloatFormatKind::Money, 9999, -1, s), "1,234.56");
}

// Text with a character that hides, reorders or breaks what stands around
// it is no answer; the characters next to those ranges are text.
TEST(LocaleInfo, TextThatCouldSpoofTheTerminalIsNoAnswer) {
  const std::optional<std::string> none;
  const struct {
    LCTYPE Type;
    std::optional<std::string> Answer;
  } cases[] = {
      {LOCALE_SMONTHNAME1, none},             // U+202E right-to-left override
      {LOCALE_SMONTHNAME1 + 1, none},         // U+2066 left-to-right isolate
      {LOCALE_SMONTHNAME1 + 2, none},         // U+200B zero width space
      {LOCALE_SMONTHNAME1 + 3, none},         // U+200D zero width joiner
      {LOCALE_SMONTHNAME1 + 4, none},         // U+FEFF zero width no-break space
      {LOCALE_SMONTHNAME1 + 5, none},         // U+2028 line separator
      {LOCALE_SMONTHNAME1 + 6, none},         // U+2029 paragraph separator
      {LOCALE_SMONTHNAME1 + 7, none},         // U+00AD soft hyphen
      {LOCALE_SMONTHNAME1 + 8, none},         // U+E0041 tag latin capital letter A
      {LOCALE_SMONTHNAME1 + 9, none},         // U+0085 next line
      {LOCALE_SMONTHNAME1 + 10, "a\u202Fb"},  // narrow no-break space
      {LOCALE_SMONTHNAME1 + 11, "a\u200Ab"},  // hair space
      {LOCALE_SDAYNAME7, "a\u2030b"},         // per mille sign
      {LOCALE_SDAYNAME1, none},               // U+061C Arabic letter mark
      {LOCALE_SDAYNAME1 + 1, none},           // U+2069 pop directional isolate
      {LOCALE_SDAYNAME1 + 2, "a\u00E9b"},
      {LOCALE_SDAYNAME1 + 3, none},  // U+110BD Kaithi number sign
      {LOCALE_SCURRENCY, none},      // U+202E, then "$"
  };
  auto bidi = OpenPosixLocale("xx_BIDI.UTF-8");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.Type);
    EXPECT_EQ(Query(*bidi, c.Type), c.Answer);
  }
  TFormatSettings s = InitialFormatSettings();
  GetLocaleFormatSettings(*bidi, LOCALE_USER_DEFAULT, s);
  EXPECT_EQ(FloatToStrF(1234.56_cur, FloatFormatKind::Money, 9999, -1, s), "1,234.56");
}

TEST(LocaleInfo, NamesAndTheDaysOfTheWeek) {
  auto de = OpenPosixLocale("de_DE.UTF-8");
  EXPECT_EQ(Query(*de, LOCALE_SDAYNAME7), "Sonntag");
  EXPECT_EQ(Query(*de, LOCALE_SDAYNAME1), "Montag");
  EXPECT_EQ(Query(*de, LOCALE_SABBREVDAYNAME1 + 5), "Sa");
  EXPECT_EQ(Query(*de, LOCALE_SABBREVMONTHNAME1 + 11), "Dez");
  TFormatSettings s = InitialFormatSettings();
  GetLocaleFormatSettings(*de, LOCALE_USER_DEFAULT, s);
  EXPECT_EQ(s.LongDayNames[0], "Sonntag");
  EXPECT_EQ(s.LongDayNames[6], "Samstag");
  EXPECT_EQ(s.ShortDayNames[1], "Mo");
  EXPECT_EQ(s.LongMonthNames[0], "Januar");
}

// The short date as a picture, its separator and the hour, from the
// locale's date and time formats; what POSIX has no counterpart of (the
// long date, the list separator, alternative digits) takes its fallback.
TEST(LocaleInfo, DateAndTimeSettings) {
  const struct {
    const char* Locale;
    const char* ShortDate;
    char DateSeparator;
    char TimeSeparator;
    const char* ShortTime;
  } cases[] = {
      {"en_US.UTF-8", "MM/dd/yyyy", '/', ':', "hh:nn"},  // %r
      {"de_DE.UTF-8", "dd.MM.yyyy", '.', ':', "hh:nn"},
      {"fr_FR.UTF-8", "dd/MM/yyyy", '/', ':', "hh:nn"},
      {"fi_FI.UTF-8", "dd.MM.yyyy", '.', '.', "hh:nn"},
      {"en_HK.UTF-8", "dddd, MMMM dd, yyyy", ',', ':', "hh:nn"},
      // The separators are characters of several bytes here: the fallbacks.
      {"ja_JP.UTF-8", "yyyy'\u5E74'MM'\u6708'dd'\u65E5'", '/', ':', "hh:nn"},
      {"fa_IR.UTF-8", "m/d/yy", '/', ':', "h:nn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Locale);
    auto locale = OpenPosixLocale(c.Locale);
    TFormatSettings s = InitialFormatSettings();
    GetLocaleFormatSettings(*locale, LOCALE_USER_DEFAULT, s);
    EXPECT_EQ(s.ShortDateFormat, c.ShortDate);
    EXPECT_EQ(s.DateSeparator, c.DateSeparator);
    EXPECT_EQ(s.TimeSeparator, c.TimeSeparator);
    EXPECT_EQ(s.ShortTimeFormat, c.ShortTime);
    EXPECT_EQ(s.LongTimeFormat, std::string(c.ShortTime) + ":ss");
    EXPECT_EQ(s.LongDateFormat, "mmmm d, yyyy");
    EXPECT_EQ(s.ListSeparator, ',');
  }
  auto hk = OpenPosixLocale("en_HK.UTF-8");
  EXPECT_EQ(Query(*hk, LOCALE_SDATE), ", ");
  EXPECT_EQ(Query(*hk, LOCALE_ITLZERO), "1");
  auto ja = OpenPosixLocale("ja_JP.UTF-8");
  EXPECT_EQ(Query(*ja, LOCALE_STIME), std::nullopt);
  auto fa = OpenPosixLocale("fa_IR.UTF-8");
  EXPECT_EQ(Query(*fa, LOCALE_SSHORTDATE), std::nullopt);
  EXPECT_EQ(Query(*fa, LOCALE_ITLZERO), std::nullopt);
}

// A month is named as it stands alone, not in the form a date gives it
// next to the day, in the languages that have both; in any character set.
TEST(LocaleInfo, MonthsAreNamedAsTheyStandAlone) {
  const struct {
    const char* Locale;
    LCTYPE Type;
    const char* Name;
  } cases[] = {
      {"uk_UA.UTF-8", LOCALE_SMONTHNAME1, "\u0441\u0456\u0447\u0435\u043D\u044C"},  // not "січня"
      {"el_GR.UTF-8", LOCALE_SMONTHNAME1,
       "\u0399\u03B1\u03BD\u03BF\u03C5\u03AC\u03C1\u03B9\u03BF\u03C2"},
      {"el_GR.UTF-8", LOCALE_SABBREVMONTHNAME1 + 2, "\u039C\u03AC\u03C1"},  // not "Μαρ"
      {"ru_RU.KOI8-R", LOCALE_SMONTHNAME1 + 4, "\xED\xC1\xCA"},        // "Май", not "мая"
      {"ru_RU.KOI8-R", LOCALE_SABBREVMONTHNAME1 + 4, "\xCD\xC1\xCA"},  // "май", not "мая"
      {"de_DE.UTF-8", LOCALE_SMONTHNAME1 + 2, "M\u00E4rz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Locale << " type " << c.Type);
    auto locale = OpenPosixLocale(c.Locale);
    EXPECT_EQ(Query(*locale, c.Type), c.Name);
  }
  auto uk = OpenPosixLocale("uk_UA.UTF-8");
  TFormatSettings s = InitialFormatSettings();
  GetLocaleFormatSettings(*uk, LOCALE_USER_DEFAULT, s);
  EXPECT_EQ(s.LongMonthNames[11], "\u0433\u0440\u0443\u0434\u0435\u043D\u044C");  // not "грудня"
}

TEST(LocaleInfo, TheCLocaleLeavesMoneyUndefined) {
  auto c = OpenPosixLocale("C");
  EXPECT_EQ(Query(*c, LOCALE_ICURRENCY), std::nullopt);
  EXPECT_EQ(Query(*c, LOCALE_INEGCURR), std::nullopt);
  EXPECT_EQ(Query(*c, LOCALE_ICURRDIGITS), std::nullopt);
  EXPECT_EQ(Query(*c, LOCALE_SCURRENCY), "");
  EXPECT_EQ(Query(*c, LOCALE_SDECIMAL), ".");
  EXPECT_EQ(Query(*c, LOCALE_STHOUSAND), "");
  EXPECT_EQ(Query(*c, LOCALE_S1159), "AM");
  EXPECT_EQ(Query(*c, LOCALE_SSHORTDATE), "MM/dd/yy");
  EXPECT_EQ(Query(*c, LOCALE_SLONGDATE), std::nullopt);
  EXPECT_EQ(Query(*c, LOCALE_SLIST), std::nullopt);
}

TEST(LocaleInfo, TheQuerysBufferRules) {
  auto de = OpenPosixLocale("de_DE.UTF-8");
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(de->GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7, buffer, 0), 8);
  EXPECT_EQ(de->GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7, buffer, 7), 0);
  EXPECT_EQ(de->GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7, buffer, 8), 8);
  EXPECT_STREQ(buffer, "Sonntag");
  EXPECT_EQ(de->GetLocaleInfoA(0x0409, LOCALE_SDAYNAME7, buffer, 8), 0);
  EXPECT_EQ(de->GetUserDefaultLCID(), LOCALE_USER_DEFAULT);
}

// Each category as the environment selects it; a locale that is not
// installed answers as C.
TEST(LocaleInfo, TheEnvironmentSelectsEachCategory) {
  const char* saved = std::getenv("LC_ALL");
  const std::string savedAll = saved ? saved : "";
  unsetenv("LC_ALL");
  // The terminal shows UTF-8, whatever the user's own LANG says.
  setenv("LC_CTYPE", "C.UTF-8", 1);
  setenv("LC_MONETARY", "de_DE.UTF-8", 1);
  setenv("LC_NUMERIC", "en_US.UTF-8", 1);
  setenv("LC_TIME", "no_SUCH.UTF-8", 1);
  auto mixed = OpenPosixLocale("");
  EXPECT_EQ(Query(*mixed, LOCALE_SCURRENCY), "\u20AC");
  EXPECT_EQ(Query(*mixed, LOCALE_INEGCURR), "8");
  EXPECT_EQ(Query(*mixed, LOCALE_SDECIMAL), ".");
  EXPECT_EQ(Query(*mixed, LOCALE_SDAYNAME7), "Sunday");

  setenv("LC_ALL", "sv_SE.UTF-8", 1);
  auto all = OpenPosixLocale("");
  EXPECT_EQ(Query(*all, LOCALE_SDECIMAL), ",");
  EXPECT_EQ(Query(*all, LOCALE_SCURRENCY), "kr");

  // A terminal of the C character type shows ASCII alone: a symbol of other
  // characters is no answer, and its bytes never reach the terminal.
  unsetenv("LC_ALL");
  setenv("LC_MONETARY", "xx_CSI.GB18030", 1);
  auto gbInUtf8 = OpenPosixLocale("");
  EXPECT_EQ(Query(*gbInUtf8, LOCALE_SCURRENCY), "\u6C6E\u6C6C");
  setenv("LC_CTYPE", "C", 1);
  auto gbInAscii = OpenPosixLocale("");
  EXPECT_EQ(Query(*gbInAscii, LOCALE_SCURRENCY), std::nullopt);
  EXPECT_EQ(Query(*gbInAscii, LOCALE_ICURRDIGITS), "2");
  // An ASCII stand-in still serves.
  setenv("LC_NUMERIC", "sv_SE.UTF-8", 1);
  auto svInAscii = OpenPosixLocale("");
  EXPECT_EQ(Query(*svInAscii, LOCALE_STHOUSAND), " ");  // U+202F

  unsetenv("LC_CTYPE");
  unsetenv("LC_MONETARY");
  unsetenv("LC_NUMERIC");
  unsetenv("LC_TIME");
  if (saved) {
    setenv("LC_ALL", savedAll.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace rtl
