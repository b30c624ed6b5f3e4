/*
 * Runs Format over tables of format strings and arguments and compares the exact text, or the
 * exact error message, with the expected one. DollarSettings supplies fixed settings, so most
 * results don't hang on the process-wide record; the last test swaps that record and puts it back.
 * Argument lists hold addresses of Currency, 64-bit and long double values, so those values are
 * named objects that outlive the lists. ErrorOf turns a raised exception into its message for the
 * error table.
 */
#include "format.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "currency_to_text.h"
#include "errors/exceptions.h"

namespace rtl {
namespace {

// Returns a fresh copy, so a test can alter single fields, as the "kr" case does, without
// affecting the others.
TFormatSettings DollarSettings() {
  TFormatSettings s = InitialFormatSettings();
  s.CurrencyString = "$";
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 0;
  s.ThousandSeparator = ',';
  s.DecimalSeparator = '.';
  s.CurrencyDecimals = 2;
  return s;
}

// Arg keeps the address of a Currency, so a literal written inside a case table would be gone
// before the loop formats it.
const Currency x = 12.345_cur;
const Currency fivePointFive = 5.5_cur;
const Currency minusX = -x;

struct FormatCase {
  const char* Format;
  std::vector<FormatArg> Args;
  std::string Text;
};

TEST(Format, Directives) {
  // An index also moves the next-argument position: in "%1:m %m %0:m" the first directive takes
  // argument 1, the plain "%m" then takes 2, and the last goes back to 0. A "*" after an index
  // uses up that index: "%1:*m" reads width 7 from argument 1 and the money from argument 2. In
  // "%:m" the index is 0, and "%.m" means no decimals.
  const FormatCase cases[] = {
      {"Formatted as money = %m", {Arg(x)}, "Formatted as money = $12.35"},
      {"%.3m", {Arg(x)}, "$12.345"},
      {"%.0m", {Arg(x)}, "$12"},
      {"%.m", {Arg(x)}, "$12"},
      {"%.6m", {Arg(x)}, "$12.345000"},
      {"%.25m", {Arg(x)}, "$12.345000000000000000"},
      {"%10m", {Arg(x)}, "    $12.35"},
      {"%-10m", {Arg(x)}, "$12.35    "},
      {"%5-m", {Arg(x)}, "$12.35"},
      {"%-5m", {Arg(x)}, "$12.35"},
      {"%8-m|", {Arg(x)}, "$12.35  |"},
      {"%*m", {Arg(10), Arg(x)}, "    $12.35"},
      {"%-*.*m", {Arg(9), Arg(1), Arg(x)}, "$12.4    "},
      {"%M", {Arg(x)}, "$12.35"},
      {"%m%%", {Arg(x)}, "$12.35%"},
      {"100%", {}, "100"},
      {"%%", {}, "%"},
      {"%1:m", {Arg(fivePointFive), Arg(x)}, "$12.35"},
      {"%0:m %0:m", {Arg(x)}, "$12.35 $12.35"},
      {"%:m", {Arg(x)}, "$12.35"},
      {"%1:m %m %0:m", {Arg(fivePointFive), Arg(x), Arg(minusX)}, "$12.35 ($12.35) $5.50"},
      {"%1:*m", {Arg(x), Arg(7), Arg(fivePointFive)}, "  $5.50"},
      {"%m %m", {Arg(x), Arg(fivePointFive)}, "$12.35 $5.50"},
      {"no directives", {}, "no directives"},
      {"", {}, ""},
  };
  const TFormatSettings s = DollarSettings();
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(Format(c.Format, c.Args, s), c.Text);
  }
}

TEST(Format, StarTakesTheLowHalfOfA64BitInteger) {
  const TFormatSettings s = DollarSettings();
  // The low 32 bits are 8 here and 9 below, so the six characters of "$12.35" get two and three
  // spaces of fill.
  const int64_t wide = (int64_t{1} << 32) + 8;
  const uint64_t unsignedWide = (uint64_t{3} << 32) + 9;
  EXPECT_EQ(Format("%*m", {Arg(wide), Arg(x)}, s), "  $12.35");
  EXPECT_EQ(Format("%*m", {Arg(unsignedWide), Arg(x)}, s), "   $12.35");
}

// The message of the EConvertError that formatting `f` raises, or "" when
// it raises none.
std::string ErrorOf(const char* f, std::vector<FormatArg> args) {
  const TFormatSettings s = DollarSettings();
  try {
    // The text is dropped; only a raised error matters.
    Format(f, args, s);
  } catch (EConvertError* e) {
    // Caught by its own class: the object is thrown as what it is.
    std::unique_ptr<Exception> owned(e);
    // The handler owns the thrown pointer, and the returned string is built before the owner
    // deletes the object.
    EXPECT_STREQ(e->ClassName(), "EConvertError");
    return e->Message();
  } catch (Exception* e) {
    std::unique_ptr<Exception> owned(e);
    ADD_FAILURE() << "not thrown as an EConvertError: " << e->ClassName();
    return e->Message();
  }
  return "";
}

TEST(Format, ErrorsNameTheWholeFormatString) {
  const long double extended = 1.5L;
  struct Case {
    const char* Format;
    std::vector<FormatArg> Args;
    // A money argument that is absent or of another kind gives the index message; a fault met
    // while scanning, including a "*" without an integer to take, gives the specifier message. The
    // index -2 from "%*:m" scans well and fails only when the money argument is fetched.
    // 2147483648 is one above the largest 32-bit width.
    const char* Message;
  } cases[] = {
      {"%m %m", {Arg(x)}, "Invalid argument index in format \"%m %m\""},
      {"%m", {Arg(5)}, "Invalid argument index in format \"%m\""},
      {"%m", {}, "Invalid argument index in format \"%m\""},
      {"%2:m", {Arg(x), Arg(x)}, "Invalid argument index in format \"%2:m\""},
      {"%*:m", {Arg(-2), Arg(x)}, "Invalid argument index in format \"%*:m\""},
      {"%5", {}, "Invalid format specifier : \"%5\""},
      {"a %12", {Arg(x)}, "Invalid format specifier : \"a %12\""},
      {"%.", {Arg(x)}, "Invalid format specifier : \"%.\""},
      {"%-", {Arg(x)}, "Invalid format specifier : \"%-\""},
      {"%5-", {Arg(x)}, "Invalid format specifier : \"%5-\""},
      {"%1:", {Arg(x)}, "Invalid format specifier : \"%1:\""},
      {"%2147483648m", {Arg(x)}, "Invalid format specifier : \"%2147483648m\""},
      {"%3*m", {Arg(3), Arg(x)}, "Invalid format specifier : \"%3*m\""},
      {"%*m", {}, "Invalid format specifier : \"%*m\""},
      {"%*m", {Arg(x), Arg(x)}, "Invalid format specifier : \"%*m\""},
      {"%*m", {Arg(extended), Arg(x)}, "Invalid format specifier : \"%*m\""},
      {"%d", {Arg(5)}, "Invalid format specifier : \"%d\""},
      {"%5%", {}, "Invalid format specifier : \"%5%\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(ErrorOf(c.Format, c.Args), c.Message);
  }
}

TEST(Format, AnExtendedArgumentIsMoneyToo) {
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    const char* Format;
    long double Value;
    // The sign is dropped when rounding leaves zero, as for -0.004. The exact tie 0.25 goes up to
    // 0.3. Infinities, not-a-number and 1e4000 come out without symbol or grouping, yet the width
    // still pads them: "+Inf" gets four spaces in "%8m".
    const char* Text;
  } cases[] = {
      {"%m", 12.345L, "$12.35"},
      {"%m", -1234567.891L, "($1,234,567.89)"},
      {"%.0m", 1234567.891L, "$1,234,568"},
      {"%m", -0.0L, "$0.00"},
      {"%m", -0.004L, "$0.00"},
      {"%.1m", 0.25L, "$0.3"},
      {"%.25m", 12.5L, "$12.50000000000000000"},  // the fixed layout's 17 decimals
      {"%8m", inf, "    +Inf"},
      {"%m", -inf, "-Inf"},
      {"%m", std::numeric_limits<long double>::quiet_NaN(), "Nan"},
      {"%m", 1e4000L, "1.00000000000000000E+4000"},
  };
  const TFormatSettings s = DollarSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(Format(c.Format, {Arg(c.Value)}, s), c.Text) << static_cast<double>(c.Value);
  }
  TFormatSettings kr = s;
  kr.CurrencyString = "kr";
  kr.CurrencyFormat = 3;
  kr.NegCurrFormat = 8;
  kr.DecimalSeparator = ',';
  kr.ThousandSeparator = '.';
  const long double value = -1234.5L;
  EXPECT_EQ(Format("%m", {Arg(value)}, kr), "-1.234,50 kr");
  // The fixed kind leaves out grouping and the symbol but still uses the decimal comma.
  EXPECT_EQ(FloatToStrFIntl(&value, FloatFormatKind::Fixed, 0, 1, FloatValueType::Extended, kr),
            "-1234,5");
}

TEST(Format, UsesDefaultFormatSettings) {
  // The record is shared by the whole process, so it is restored below; EXPECT_EQ lets the test
  // run on to that line after a mismatch.
  const TFormatSettings saved = DefaultFormatSettings;
  DefaultFormatSettings = DollarSettings();
  DefaultFormatSettings.CurrencyFormat = 3;
  DefaultFormatSettings.CurrencyString = "kr";
  DefaultFormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(Format("= %m", {Arg(x)}), "= 12,35 kr");
  DefaultFormatSettings = saved;
}

}  // namespace
}  // namespace rtl
