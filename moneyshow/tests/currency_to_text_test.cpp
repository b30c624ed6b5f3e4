/*
 * Checks how a Currency, a 64-bit integer counting ten-thousandths, turns into text: plain, with a
 * fixed number of decimals, or as money with symbol, sign and grouping. Tables pair a value with
 * the exact text each route must give, and DollarSettings supplies a known starting point that
 * tests change field by field. The last test changes the process-wide DefaultFormatSettings
 * instead and puts it back for whatever runs after it.
 */
#include "currency_to_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace rtl {
namespace {

// The settings the money examples are written for.
TFormatSettings DollarSettings() {
  TFormatSettings s = InitialFormatSettings();
  s.DecimalSeparator = '.';
  s.ThousandSeparator = ',';
  s.CurrencyString = "$";
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 0;
  s.CurrencyDecimals = 2;
  return s;
}

// Digits of -1 takes the count from s.CurrencyDecimals; 0 or more is the count itself, with
// anything above 18 cut to 18.
std::string Money(Currency c, int32_t digits, const TFormatSettings& s) {
  return FloatToStrF(c, FloatFormatKind::Money, 9999, digits, s);
}

// Built from the stored integer, since these are the ends of its range: -922337203685477.5808 and
// 922337203685477.5807. The negative one has no positive counterpart in int64_t, so code that
// negates it before writing digits would overflow.
constexpr Currency kMostNegative{INT64_MIN};
constexpr Currency kMostPositive{INT64_MAX};

struct MoneyCase {
  Currency Value;
  // FloatToStr keeps at most 15 significant digits: 123456789012.3456 has 16 and becomes
  // 123456789012.346, while 99999999999.9999 has 15 and stays whole.
  const char* Plain;
  // Decimals are dropped one at a time from the right, each rounding the digit before it. 1.2345
  // goes to 1.235 and then 1.24, where a single rounding to two decimals would give 1.23.
  const char* MoneyDefaultDecimals;
  const char* MoneyNoDecimals;
};

TEST(CurrencyToText, PlainAndMoneyText) {
  const MoneyCase cases[] = {
      {12.345_cur, "12.345", "$12.35", "$12"},
      {0_cur, "0", "$0.00", "$0"},
      {0.0001_cur, "0.0001", "$0.00", "$0"},
      // A negative amount that shows as zero is a positive zero, with or
      // without decimals.
      {-0.0001_cur, "-0.0001", "$0.00", "$0"},
      {-0.4_cur, "-0.4", "($0.40)", "$0"},
      {-0.5_cur, "-0.5", "($0.50)", "($1)"},
      {0.0045_cur, "0.0045", "$0.01", "$0"},
      {1.2345_cur, "1.2345", "$1.24", "$1"},
      {-1.2345_cur, "-1.2345", "($1.24)", "($1)"},
      {1.999_cur, "1.999", "$2.00", "$2"},
      {19.999_cur, "19.999", "$20.00", "$20"},
      {19.5_cur, "19.5", "$19.50", "$20"},
      {-2.5_cur, "-2.5", "($2.50)", "($3)"},
      {9.9995_cur, "9.9995", "$10.00", "$10"},
      {100000000000000_cur, "100000000000000", "$100,000,000,000,000.00", "$100,000,000,000,000"},
      {kMostPositive, "922337203685478", "$922,337,203,685,477.58", "$922,337,203,685,478"},
      {kMostNegative, "-922337203685478", "($922,337,203,685,477.58)", "($922,337,203,685,478)"},
      {999999999999.9995_cur, "1000000000000", "$1,000,000,000,000.00", "$1,000,000,000,000"},
      {99999999999.9999_cur, "99999999999.9999", "$100,000,000,000.00", "$100,000,000,000"},
      {123456789012.3456_cur, "123456789012.346", "$123,456,789,012.35", "$123,456,789,012"},
      {-12345678901234.56_cur, "-12345678901234.6", "($12,345,678,901,234.56)",
       "($12,345,678,901,235)"},
  };
  const TFormatSettings s = DollarSettings();
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.Value.Stored);
    EXPECT_EQ(FloatToStr(c.Value, s), c.Plain);
    EXPECT_EQ(Money(c.Value, -1, s), c.MoneyDefaultDecimals);
    EXPECT_EQ(Money(c.Value, 0, s), c.MoneyNoDecimals);
  }
}

// CurrencyToDecimal takes no settings, so these texts have a plain point and no grouping. A carry
// can run into the whole part, as 9.9995 at three decimals becomes 10.000.
TEST(CurrencyToText, DecimalRenderingRoundsEachDroppedDigitHalfUp) {
  // The index is the number of decimals. At 1 the text is 12.4, because 12.345 first becomes
  // 12.35; past the four stored decimals zeros are added.
  const char* const twelve[] = {"12",      "12.4",     "12.35",    "12.345",
                                "12.3450", "12.34500", "12.345000"};
  for (int d = 0; d <= 6; ++d) EXPECT_EQ(CurrencyToDecimal(12.345_cur, d), twelve[d]) << d;

  struct Case {
    Currency Value;
    int32_t Decimals;
    const char* Text;
  } cases[] = {
      {9.9995_cur, 3, "10.000"},
      {-9.9995_cur, 3, "-10.000"},
      {0.0045_cur, 2, "0.01"},
      {0.0044_cur, 2, "0.00"},
      {0.0449_cur, 1, "0.1"},  // 9 carries into 4, which then rounds up
      {0.0444_cur, 1, "0.0"},
      {999.9999_cur, 0, "1000"},
      {kMostNegative, 0, "-922337203685478"},
      {kMostNegative, 4, "-922337203685477.5808"},
      {kMostPositive, 6, "922337203685477.580700"},
      {0_cur, 0, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CurrencyToDecimal(c.Value, c.Decimals), c.Text) << c.Value.Stored;
  }
}

TEST(CurrencyToText, SeparatorsAndGrouping) {
  TFormatSettings s = DollarSettings();
  s.DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(12.345_cur, s), "12,345");
  s.ThousandSeparator = '.';
  s.CurrencyFormat = 3;
  s.CurrencyString = "kr";
  EXPECT_EQ(Money(12.345_cur, 2, s), "12,35 kr");
  EXPECT_EQ(Money(1234567.89_cur, 2, s), "1.234.567,89 kr");

  s = DollarSettings();
  s.ThousandSeparator = '\0';
  EXPECT_EQ(Money(1234567.89_cur, 2, s), "$1234567.89");

  s = DollarSettings();
  const char* const grouped[] = {"$1.00",      "$12.00",      "$123.00",      "$1,234.00",
                                 "$12,345.00", "$123,456.00", "$1,234,567.00"};
  int64_t value = 1;
  for (const char* text : grouped) {
    EXPECT_EQ(Money(Currency{value * CurrencyScale}, 2, s), text);
    // Appends the next digit, the last one plus one: 12 becomes 120 + 2 + 1 = 123. The texts thus
    // cover one to seven digits, with a separator appearing at four and another at seven.
    value = value * 10 + (value % 10) + 1;
  }
}

TEST(CurrencyToText, EveryMoneyLayout) {
  TFormatSettings s = DollarSettings();
  const char* const positive[] = {"$1.20", "1.20$", "$ 1.20", "1.20 $"};
  for (uint8_t code = 0; code < 4; ++code) {
    s.CurrencyFormat = code;
    EXPECT_EQ(Money(1.2_cur, 2, s), positive[code]) << int(code);
  }
  const char* const negative[] = {"($1.20)", "-$1.20",  "$-1.20",   "$1.20-",  "(1.20$)", "-1.20$",
                                  "1.20-$",  "1.20$-",  "-1.20 $",  "-$ 1.20", "1.20 $-", "$ 1.20-",
                                  "$ -1.20", "1.20- $", "($ 1.20)", "(1.20 $)"};
  for (uint8_t code = 0; code < 16; ++code) {
    s.NegCurrFormat = code;
    EXPECT_EQ(Money(-1.2_cur, 2, s), negative[code]) << int(code);
  }
  // Codes beyond the tables give the bare number.
  s.CurrencyFormat = 7;
  EXPECT_EQ(Money(12.345_cur, 2, s), "12.35");
  s.NegCurrFormat = 16;
  EXPECT_EQ(Money(-12.345_cur, 2, s), "12.35");
  s.NegCurrFormat = 255;
  EXPECT_EQ(Money(-12.345_cur, 2, s), "12.35");

  // An empty symbol leaves the layout's spaces and signs.
  s = DollarSettings();
  s.CurrencyString = "";
  s.CurrencyFormat = 2;
  s.NegCurrFormat = 14;
  // Code 2 has a space between symbol and number, and code 14 has the same inside parentheses, so
  // each text still begins with what stood around the symbol.
  EXPECT_EQ(Money(1.2_cur, 2, s), " 1.20");
  EXPECT_EQ(Money(-1.2_cur, 2, s), "( 1.20)");
}

TEST(CurrencyToText, DecimalCountsAtTheEdges) {
  const TFormatSettings s = DollarSettings();
  const std::string eighteen = "$12.345000000000000000";
  EXPECT_EQ(Money(12.345_cur, 25, s), eighteen);
  EXPECT_EQ(Money(12.345_cur, 18, s), eighteen);
  EXPECT_EQ(Money(12.345_cur, INT32_MAX, s), eighteen);

  // CurrencyDecimals itself is not limited: 255 decimals make a text longer
  // than any 255-byte buffer, and it comes out whole.
  TFormatSettings wide = s;
  wide.CurrencyDecimals = 255;
  // The value has four stored decimals, 5808, so 251 zeros fill up the 255.
  const std::string expected = "($922,337,203,685,477.5808" + std::string(251, '0') + ")";
  EXPECT_EQ(Money(kMostNegative, -1, wide), expected);

  EXPECT_EQ(FloatToStrF(12.345_cur, FloatFormatKind::Fixed, 0, -1, s), "12.35");
  EXPECT_EQ(FloatToStrF(12.345_cur, FloatFormatKind::Fixed, 0, 0, s), "12");
  EXPECT_EQ(FloatToStrF(12.345_cur, FloatFormatKind::Fixed, 0, 25, s), "12.345000000000000000");
  EXPECT_EQ(FloatToStrF(kMostNegative, FloatFormatKind::Fixed, 0, 18, s),
            "-922337203685477.580800000000000000");
  // General ignores the decimals argument: the 0 does not cut the text to 12.
  EXPECT_EQ(FloatToStrF(12.345_cur, FloatFormatKind::General, 9999, 0, s), "12.345");
}

TEST(CurrencyToText, FixedTextDropsTheSignOfAZero) {
  TFormatSettings s = DollarSettings();
  s.DecimalSeparator = ',';
  EXPECT_EQ(FloatToStrF(-0.001_cur, FloatFormatKind::Fixed, 0, 2, s), "0,00");
  EXPECT_EQ(FloatToStrF(-0.4_cur, FloatFormatKind::Fixed, 0, 0, s), "0");
  // The sign is settled after rounding: -0.005 becomes -0.01 and keeps it, while -0.001 became
  // 0.00 and lost it.
  EXPECT_EQ(FloatToStrF(-0.005_cur, FloatFormatKind::Fixed, 0, 2, s), "-0,01");
}

TEST(CurrencyToText, PlainTextUsesDefaultFormatSettings) {
  // A copy, because the global that FloatToStr reads without settings is about to change. The
  // check is an EXPECT, which goes on after a failure; an ASSERT would leave the test before the
  // restore.
  const TFormatSettings saved = DefaultFormatSettings;
  DefaultFormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(-1.5_cur), "-1,5");
  DefaultFormatSettings = saved;
}

}  // namespace
}  // namespace rtl
