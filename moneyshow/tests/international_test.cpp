/*
 * Checks how the format settings are filled from a locale's answers: which queries are made and in
 * what order, where each answer goes, and what stands in when there is none. FakeLocale takes the
 * place of the system: a test fills its table, runs GetLocaleFormatSettings on its own settings or
 * InitInternational on the global ones, then looks at the fields or at money text made with them.
 * StrToIntDef, which reads a signed decimal or gives back a default, is tested on its own.
 */
#include "international.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "currency_to_text.h"
#include "format.h"

namespace rtl {
namespace {

// FakeLocale answers for this id alone, so a query made with another one fails.
constexpr LCID kFakeLocale = 0x0809;

// Answers from a table, with the buffer rules of the real query; records
// every query in order.
class FakeLocale : public LocaleSource {
 public:
  std::map<LCTYPE, std::string> Answers;
  std::vector<LCTYPE> Asked;
  LCID Thread = 0;

  LCID GetUserDefaultLCID() override { return kFakeLocale; }
  void SetThreadLocale(LCID locale) override { Thread = locale; }
  LCID GetThreadLocale() override { return Thread; }
  int GetLocaleInfoA(LCID locale, LCTYPE type, char* buffer, int size) override {
    // Recorded before the lookup, so that queries without an answer count too.
    Asked.push_back(type);
    auto it = Answers.find(type);
    if (locale != kFakeLocale || it == Answers.end()) return 0;
    // The size includes the closing zero, so an empty answer returns 1 and differs from a failure,
    // which returns 0. A text that does not fit is refused whole, not cut: "abcd" needs 5 bytes
    // and fails in a 4-byte buffer.
    const int needed = static_cast<int>(it->second.size()) + 1;
    if (needed > size) return 0;
    std::memcpy(buffer, it->second.c_str(), needed);
    return needed;
  }
};

// Restores DefaultFormatSettings after a test that fills it.
class International : public ::testing::Test {
 protected:
  // The global outlives each test, and TearDown runs even when an assertion has failed.
  void TearDown() override { DefaultFormatSettings = InitialFormatSettings(); }
};

TEST_F(International, FieldsAreReadInOrder) {
  FakeLocale locale;
  TFormatSettings s = InitialFormatSettings();
  GetLocaleFormatSettings(locale, kFakeLocale, s);

  std::vector<LCTYPE> expected;
  for (LCTYPE i = 0; i < 12; ++i) {
    expected.push_back(LOCALE_SABBREVMONTHNAME1 + i);
    expected.push_back(LOCALE_SMONTHNAME1 + i);
  }
  // The locale's day 1 is Monday while the settings start with Sunday, so the seventh name is
  // asked for first.
  for (LCTYPE day : {6, 0, 1, 2, 3, 4, 5}) {
    expected.push_back(LOCALE_SABBREVDAYNAME1 + day);
    expected.push_back(LOCALE_SDAYNAME1 + day);
  }
  for (LCTYPE t :
       {LOCALE_SDATE, LOCALE_SSHORTDATE, LOCALE_SLONGDATE, LOCALE_STIME, LOCALE_S1159, LOCALE_S2359,
        LOCALE_ITLZERO, LOCALE_SCURRENCY, LOCALE_ICURRENCY, LOCALE_INEGCURR, LOCALE_STHOUSAND,
        LOCALE_SDECIMAL, LOCALE_ICURRDIGITS, LOCALE_SLIST}) {
    expected.push_back(t);
  }
  EXPECT_EQ(locale.Asked, expected);
}

TEST_F(International, EveryQueryFailing) {
  FakeLocale locale;
  InitInternational(locale);
  const TFormatSettings& s = DefaultFormatSettings;
  const TFormatSettings initial = InitialFormatSettings();

  EXPECT_EQ(s.CurrencyString, "");
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.NegCurrFormat, 0);
  EXPECT_EQ(s.ThousandSeparator, ',');
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.CurrencyDecimals, 0);
  EXPECT_EQ(s.ListSeparator, ',');
  EXPECT_EQ(s.DateSeparator, '/');
  EXPECT_EQ(s.ShortDateFormat, "m/d/yy");
  EXPECT_EQ(s.LongDateFormat, "mmmm d, yyyy");
  EXPECT_EQ(s.TimeSeparator, ':');
  EXPECT_EQ(s.TimeAMString, "AM");
  EXPECT_EQ(s.TimePMString, "PM");
  EXPECT_EQ(s.ShortTimeFormat, "h:nn");
  EXPECT_EQ(s.LongTimeFormat, "h:nn:ss");
  EXPECT_EQ(s.ShortMonthNames, initial.ShortMonthNames);
  EXPECT_EQ(s.LongMonthNames, initial.LongMonthNames);
  EXPECT_EQ(s.ShortDayNames, initial.ShortDayNames);
  EXPECT_EQ(s.LongDayNames, initial.LongDayNames);
  // Not among the queries, so no answer can change it.
  EXPECT_EQ(s.TwoDigitYearCenturyWindow, 50);

  const Currency c = 12.345_cur;
  // With no symbol and 0 decimals, money comes down to the rounded number; the plain text does not
  // depend on CurrencyDecimals.
  EXPECT_EQ(Format("%m", {Arg(c)}), "12");
  EXPECT_EQ(FloatToStr(c), "12.345");
}

TEST_F(International, AnswersGoToTheirFieldsAfterTheThreadLocaleIsSet) {
  FakeLocale locale;
  locale.Answers = {
      {LOCALE_SCURRENCY, "kr"},
      {LOCALE_ICURRENCY, "3"},
      {LOCALE_INEGCURR, "8"},
      {LOCALE_STHOUSAND, " "},
      {LOCALE_SDECIMAL, ","},
      {LOCALE_ICURRDIGITS, "2"},
      {LOCALE_SLIST, ";"},
      {LOCALE_SDATE, "."},
      {LOCALE_STIME, "."},
      {LOCALE_ITLZERO, "1"},
      {LOCALE_SSHORTDATE, "dd.MM"},
      {LOCALE_S1159, ""},
      {LOCALE_SDAYNAME7, "söndag"},
      {LOCALE_SABBREVDAYNAME1, "mån"},
      {LOCALE_SMONTHNAME1 + 11, "december"},
  };
  InitInternational(locale);
  EXPECT_EQ(locale.Thread, kFakeLocale);
  const TFormatSettings& s = DefaultFormatSettings;
  EXPECT_EQ(s.CurrencyString, "kr");
  EXPECT_EQ(s.CurrencyFormat, 3);
  EXPECT_EQ(s.NegCurrFormat, 8);
  EXPECT_EQ(s.ThousandSeparator, ' ');
  EXPECT_EQ(s.DecimalSeparator, ',');
  EXPECT_EQ(s.CurrencyDecimals, 2);
  EXPECT_EQ(s.ListSeparator, ';');
  EXPECT_EQ(s.DateSeparator, '.');
  EXPECT_EQ(s.TimeSeparator, '.');
  // The answer "1" for LOCALE_ITLZERO doubles the h. The formats keep their ':' although
  // TimeSeparator is now '.'.
  EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
  EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(s.ShortDateFormat, "dd.MM");
  // An empty answer is still an answer and replaces AM.
  EXPECT_EQ(s.TimeAMString, "");
  EXPECT_EQ(s.LongDayNames[0], "söndag");
  EXPECT_EQ(s.ShortDayNames[1], "mån");
  EXPECT_EQ(s.LongMonthNames[11], "december");
  // Only the long name was answered, so the short one keeps its initial value.
  EXPECT_EQ(s.ShortMonthNames[11], "Dec");

  const Currency c = -1234.5_cur;
  EXPECT_EQ(Format("%m", {Arg(c)}), "-1 234,50 kr");
}

TEST_F(International, HowEachAnswerIsRead) {
  struct Case {
    LCTYPE Type;
    // Layout codes and decimal counts keep 8 bits: 258 gives 2, and both 259 and -253 give 3. Text
    // that is not a number counts as 0.
    std::string Answer;
    std::string Money;  // of 1234.5 under the settings read
  } cases[] = {
      {LOCALE_ICURRDIGITS, "two", "$1,235"},  // not a number: no decimals
      {LOCALE_ICURRDIGITS, "3", "$1,234.500"},
      {LOCALE_ICURRDIGITS, "258", "$1,234.50"},  // the low 8 bits
      {LOCALE_ICURRDIGITS, " 3", "$1,235"},
      {LOCALE_STHOUSAND, "abcd", "$1,234.50"},  // too long for the 4-byte buffer: ","
      {LOCALE_STHOUSAND, "abc", "$1a234.50"},
      {LOCALE_STHOUSAND, "", "$1234.50"},  // the character 0: no grouping
      {LOCALE_ICURRENCY, "259", "1,234.50 $"},
      {LOCALE_ICURRENCY, "-253", "1,234.50 $"},
      {LOCALE_ICURRENCY, "x", "$1,234.50"},
      {LOCALE_SCURRENCY, std::string(256, 'E'), "1,234.50"},  // 257 bytes with its zero: no answer
      {LOCALE_SCURRENCY, std::string(255, 'E'), std::string(255, 'E') + "1,234.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Answer);
    FakeLocale locale;
    // On their own these give $1,234.50. The case then replaces or adds one answer, so a different
    // text is due to that answer alone.
    locale.Answers = {{LOCALE_SCURRENCY, "$"}, {LOCALE_ICURRDIGITS, "2"}};
    locale.Answers[c.Type] = c.Answer;
    TFormatSettings s = InitialFormatSettings();
    GetLocaleFormatSettings(locale, kFakeLocale, s);
    const Currency value = 1234.5_cur;
    EXPECT_EQ(Format("%m", {Arg(value)}, s), c.Money);
  }
}

// No readable case has the value -99, so getting the default marks a refusal. The whole text must
// be a number within int32_t: unlike with atoi, a leading space or trailing letter makes it
// unreadable.
TEST(StrToIntDef, ReadsASignedDecimal) {
  struct Case {
    const char* Text;
    int32_t Value;
  } cases[] = {
      {"12", 12},
      {"-5", -5},
      {"+7", 7},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", -99},
      {"-2147483649", -99},
      {"99999999999999999999", -99},
      {"", -99},
      {"-", -99},
      {"1x", -99},
      {" 1", -99},
      {"1 ", -99},
      {"$10", -99},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntDef(c.Text, -99), c.Value) << c.Text;
}

}  // namespace
}  // namespace rtl
