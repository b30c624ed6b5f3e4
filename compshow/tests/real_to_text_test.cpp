#include <gtest/gtest.h>
#include <unistd.h>

#include <cfenv>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "channels/plain_device.h"
#include "errors/run_error.h"
#include "real_to_text.h"
#include "testing/pipe_channel.h"

namespace rtl {
namespace {

using testing::PipeOutput;

struct Case {
  int32_t width;
  int32_t decimals;
  long double value;
  TReal_Type kind;
  std::string text;
};

std::string Blanks(size_t n) {
  return std::string(n, ' ');
}

// Narrower kinds reach the conversion widened, as the callers pass them.
long double Single(float f) {
  return f;
}
long double Double(double d) {
  return d;
}
long double Comp(int64_t c) {
  return static_cast<long double>(c);
}

void ExpectTexts(std::span<const Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(RealToFieldText(c.width, c.decimals, c.value, c.kind), c.text)
        << "value " << c.value << " kind " << int{c.kind} << " width " << c.width << " decimals "
        << c.decimals;
  }
}

TEST(RealToFieldText, CompScientific) {
  const std::string full = " 1.72840000000000E+0004";
  const Case cases[] = {
      {NoWidth, -1, Comp(17284), RealComp, full},
      {-5, -1, Comp(17284), RealComp, full},
      {30, -1, Comp(17284), RealComp, Blanks(7) + full},
      {23, -1, Comp(17284), RealComp, full},
      {22, -1, Comp(17284), RealComp, " 1.7284000000000E+0004"},
      // Narrow widths are raised to the minimum length, which leaves two digits.
      {7, -1, Comp(17284), RealComp, " 1.7E+0004"},
      {0, -1, Comp(17284), RealComp, " 1.7E+0004"},
      {11, -1, Comp(17284), RealComp, " 1.73E+0004"},
      {12, -1, Comp(17284), RealComp, " 1.728E+0004"},
      {NoWidth, -1, Comp(-17284), RealComp, "-1.72840000000000E+0004"},
      {NoWidth, -1, Comp(0), RealComp, " 0.00000000000000E+0000"},
      {NoWidth, -1, Comp(INT64_MAX), RealComp, " 9.22337203685478E+0018"},
      {NoWidth, -1, Comp(INT64_MIN), RealComp, "-9.22337203685478E+0018"},
      // A carry through every digit reaches the carry slot: one digit more.
      {10, -1, Comp(99999), RealComp, " 1.00E+0005"},
      {0, -1, Comp(99999), RealComp, " 1.00E+0005"},
      {11, -1, Comp(99950), RealComp, " 1.000E+0005"},
      {11, -1, Comp(99949), RealComp, " 9.99E+0004"},
  };
  ExpectTexts(cases);
}

TEST(RealToFieldText, CompFixed) {
  const Case cases[] = {
      {7, 2, Comp(17284), RealComp, "17284.00"},
      {7, 0, Comp(17284), RealComp, "  17284"},
      {0, 0, Comp(17284), RealComp, "17284"},
      {1, 1, Comp(17284), RealComp, "17284.0"},
      // Decimals are capped at the digit budget of 15.
      {3, 20, Comp(17284), RealComp, "17284.000000000000000"},
      // No width stands for the maximum length in the fixed layout too.
      {NoWidth, 2, Comp(17284), RealComp, Blanks(15) + "17284.00"},
      {7, 2, Comp(-17284), RealComp, "-17284.00"},
      {7, 0, Comp(-17284), RealComp, " -17284"},
      {7, 2, Comp(0), RealComp, "   0.00"},
      {7, 0, Comp(0), RealComp, "      0"},
      // Fifteen significant digits, the sixteenth rounds, zeros after.
      {0, 2, Comp(123456789012345678), RealComp, "123456789012346000.00"},
  };
  ExpectTexts(cases);
}

TEST(RealToFieldText, EachKindsRow) {
  const std::string extendedOne = " 1.0000000000000000E+0000";
  const Case cases[] = {
      {NoWidth, -1, 1, RealSingle, " 1.000000000E+00"},
      {NoWidth, -1, 1, RealDouble, " 1.00000000000000E+000"},
      {NoWidth, -1, 1, RealExtended, extendedOne},
      {NoWidth, -1, 1, RealKind3, extendedOne},
      {NoWidth, -1, 1, RealKind6, extendedOne},
      // Code 5: a budget of 23 digits and no zero-fill of the exponent.
      {NoWidth, -1, 1, RealKind5, " 1." + std::string(22, '0') + "E+0"},
      // ... and of 2^100's 31 integer digits only the 17 most significant, so
      // the text falls short of the maximum length.
      {NoWidth, -1, 0x1p100L, RealKind5, "   1.2676506002282294E+30"},
      // Codes past 6 are converted as Extended.
      {NoWidth, -1, 1, static_cast<TReal_Type>(7), extendedOne},
      {NoWidth, -1, 1, static_cast<TReal_Type>(255), extendedOne},
      // Minimum lengths per kind.
      {0, -1, Single(1.5f), RealSingle, " 1.5E+00"},
      {0, -1, Double(1.5), RealDouble, " 1.5E+000"},
      {0, -1, 1.5L, RealExtended, " 1.5E+0000"},
  };
  ExpectTexts(cases);
}

TEST(RealToFieldText, ExponentDigits) {
  const Case cases[] = {
      {NoWidth, -1, Double(0.1), RealDouble, " 1.00000000000000E-001"},
      {NoWidth, -1, Double(0.5), RealDouble, " 5.00000000000000E-001"},
      {NoWidth, -1, Single(0x1p-10f), RealSingle, " 9.765625000E-04"},
      // An exponent wider than the zero-fill is written whole.
      {NoWidth, -1, Double(1e300), RealSingle, " 1.000000000E+300"},
      {0, -1, Double(-2.5e-300), RealDouble, "-2.5E-300"},
      // The ends of Extended's range: thousands of quotients or leading zeros.
      {NoWidth, -1, std::numeric_limits<long double>::max(), RealExtended,
       " 1.1897314953572318E+4932"},
      {NoWidth, -1, std::numeric_limits<long double>::denorm_min(), RealExtended,
       " 3.6451995318824746E-4951"},
      {0, 2, std::numeric_limits<long double>::denorm_min(), RealExtended, "0.00"},
      // Just below 1 but above the bound: the integer digit 0 rounds up.
      {NoWidth, -1, 1 - 0x1p-64L, RealExtended, " 1.0000000000000000E+0000"},
  };
  ExpectTexts(cases);
}

TEST(RealToFieldText, FixedRoundingHalfUp) {
  const Case cases[] = {
      {0, 2, Double(0.005), RealDouble, "0.01"},
      {0, 2, Double(0.001), RealDouble, "0.00"},
      {0, 2, Double(0.0996), RealDouble, "0.10"},
      {0, 1, Double(9.99), RealDouble, "10.0"},
      {0, 1, Double(-0.5), RealDouble, "-0.5"},
      // The nudge lifts double's 0.125 past the half; single gets none.
      {0, 2, Double(0.125), RealDouble, "0.13"},
      {0, 2, Single(0.125f), RealSingle, "0.12"},
      {0, 0, Double(0.7), RealDouble, "1"},
      {0, 0, Double(0.3), RealDouble, "0"},
      {0, 0, Double(-0.3), RealDouble, "-0"},
      {0, 0, Double(1.5), RealDouble, "2"},
      {0, 0, Double(2.5), RealDouble, "3"},
      {0, 0, Double(-2.5), RealDouble, "-3"},
      {0, 20, Double(0.3), RealDouble, "0.300000000000000"},
      {12, 2, Double(123.456), RealDouble, "      123.46"},
      {8, -1, Double(99.99), RealDouble, " 1.00E+002"},
      // Leading zeros after the point use up decimals.
      {0, 5, Double(0.0012345), RealDouble, "0.00123"},
      {0, 2, Double(1e-20), RealDouble, "0.00"},
      {0, 2, Double(-1e-20), RealDouble, "-0.00"},
  };
  ExpectTexts(cases);
}

TEST(RealToFieldText, FixedSwitchesToScientificPastExponent35) {
  const Case cases[] = {
      {0, 2, Double(1e35), RealDouble, "1" + std::string(35, '0') + ".00"},
      {0, 2, Double(1e36), RealDouble, " 1.00000000000000E+036"},
      {0, 0, Double(-1e36), RealDouble, "-1.00000000000000E+036"},
  };
  ExpectTexts(cases);
}

TEST(RealToFieldText, SpecialValuesAndNegativeZero) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double snan = std::numeric_limits<long double>::signaling_NaN();
  const Case cases[] = {
      {NoWidth, -1, inf, RealDouble, Blanks(18) + "+Inf"},
      {7, -1, inf, RealDouble, "   +Inf"},
      {0, -1, nan, RealDouble, "Nan"},
      {0, 2, -nan, RealDouble, "Nan"},
      {0, -1, snan, RealExtended, "Nan"},
      {7, 2, -inf, RealDouble, "   -Inf"},
      {NoWidth, -1, -inf, RealComp, Blanks(19) + "-Inf"},
      {NoWidth, -1, -0.0L, RealDouble, "-0.00000000000000E+000"},
      {0, 2, -0.0L, RealDouble, "-0.00"},
  };
  ExpectTexts(cases);
}

TEST(RealToFieldText, WidthsAbove255PadTo255Only) {
  const std::string comp = " 1.72840000000000E+0004";
  const Case cases[] = {
      {255, -1, Comp(17284), RealComp, Blanks(255 - comp.size()) + comp},
      {256, -1, Comp(17284), RealComp, Blanks(255 - comp.size()) + comp},
      {32767, 2, Comp(17284), RealComp, Blanks(247) + "17284.00"},
      {300, -1, std::numeric_limits<long double>::infinity(), RealDouble, Blanks(251) + "+Inf"},
  };
  ExpectTexts(cases);
}

// Patterns that do not come from widening a narrower kind.
long double FromBits(uint16_t signAndExponent, uint64_t significand) {
  long double value = 0;
  std::memcpy(&value, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
  return value;
}

TEST(RealToFieldText, ExtendedOnlyPatterns) {
  const uint64_t integerBit = uint64_t{1} << 63;
  // A pseudo-denormal is the smallest normal under another exponent.
  EXPECT_EQ(RealToFieldText(NoWidth, -1, FromBits(0x0000, integerBit), RealExtended),
            RealToFieldText(NoWidth, -1, FromBits(0x0001, integerBit), RealExtended));
  // Pseudo-infinity and pseudo-NaN follow the fraction bits.
  EXPECT_EQ(RealToFieldText(0, -1, FromBits(0x7FFF, 0), RealExtended), "+Inf");
  EXPECT_EQ(RealToFieldText(0, -1, FromBits(0xFFFF, 0), RealExtended), "-Inf");
  EXPECT_EQ(RealToFieldText(0, -1, FromBits(0x7FFF, 1), RealExtended), "Nan");
  // An unnormal is refused by the processor as an operand.
  EXPECT_EQ(RealToFieldText(0, -1, FromBits(0x3FFF, 1), RealExtended), "Nan");
}

// Programs run with invalid operation, zero divide and overflow unmasked, so
// no value may lead the conversion into one of them.
TEST(RealToFieldText, RaisesNoInvalidZeroDivideOrOverflow) {
  const uint64_t integerBit = uint64_t{1} << 63;
  const long double values[] = {
      0,
      -0.0L,
      1,
      0.1L,
      17284,
      std::numeric_limits<long double>::max(),
      -std::numeric_limits<long double>::max(),
      std::numeric_limits<long double>::min(),
      std::numeric_limits<long double>::denorm_min(),
      std::numeric_limits<long double>::infinity(),
      -std::numeric_limits<long double>::infinity(),
      std::numeric_limits<long double>::quiet_NaN(),
      std::numeric_limits<long double>::signaling_NaN(),
      FromBits(0x0000, integerBit),
      FromBits(0x3FFF, 1),
      FromBits(0x7FFF, 1),
      1 - 0x1p-64L,
  };
  const int32_t widths[] = {NoWidth, -5, 0, 10, 30, 300};
  const int32_t decimals[] = {-1, 0, 2, 40};
  for (long double value : values) {
    for (int kind = 0; kind <= 7; ++kind) {
      for (int32_t w : widths) {
        for (int32_t d : decimals) {
          std::feclearexcept(FE_ALL_EXCEPT);
          std::string text = RealToFieldText(w, d, value, static_cast<TReal_Type>(kind));
          EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW))
              << "value " << value << " kind " << kind << " width " << w << " decimals " << d
              << " gave " << text;
          EXPECT_LE(text.size(), 255u);
        }
      }
    }
  }
}

TEST(WriteRealField, WritesTheFieldWithBlanksPast255) {
  PipeOutput out;
  WriteRealField(RealComp, -1, 7, Comp(17284), out.t);
  WriteRealField(RealComp, 2, 300, Comp(17284), out.t);
  EXPECT_EQ(out.Received(), " 1.7E+0004" + Blanks(292) + "17284.00");
  EXPECT_EQ(InOutRes, 0);
}

// The longest number each kind writes, in fields around the 255 characters
// the conversion pads to and far wider: the field arrives whole, its blanks
// first, and no digit of the number is cut or written past.
TEST(WriteRealField, TheLongestNumbersInWideFields) {
  const long double values[] = {-1e35L, -std::numeric_limits<long double>::max(),
                                -std::numeric_limits<long double>::denorm_min(),
                                -9223372036854775807.0L};
  const int32_t decimals[] = {-1, 0, 40};
  const int32_t widths[] = {254, 255, 256, 300, 32767};
  for (int kind = 0; kind <= 6; ++kind) {
    for (long double value : values) {
      for (int32_t d : decimals) {
        const auto k = static_cast<TReal_Type>(kind);
        // A negative width gives the number alone, at its full precision.
        const std::string number = RealToFieldText(-5, d, value, k);
        for (int32_t w : widths) {
          PipeOutput out;
          WriteRealField(k, d, w, value, out.t);
          EXPECT_EQ(out.Received(), Blanks(w - number.size()) + number)
              << "kind " << kind << " decimals " << d << " width " << w;
          EXPECT_EQ(InOutRes, 0);
        }
      }
    }
  }
}

TEST(WriteRealField, DoesNothingWhileAResultIsPending) {
  PipeOutput out;
  InOutRes = 101;
  WriteRealField(RealComp, -1, NoWidth, Comp(17284), out.t);
  EXPECT_EQ(InOutRes, 101);
  InOutRes = 0;
  EXPECT_EQ(out.Received(), "");
}

TEST(WriteRealField, RefusesAChannelNotOpenForOutput) {
  PipeOutput out;
  out.t.Mode = FileMode::Input;
  WriteRealField(RealComp, -1, NoWidth, Comp(17284), out.t);
  EXPECT_EQ(InOutRes, 105);
  out.t.Mode = FileMode::Closed;
  InOutRes = 0;
  WriteRealField(RealComp, -1, NoWidth, Comp(17284), out.t);
  EXPECT_EQ(InOutRes, 103);
  InOutRes = 0;
  out.t.Mode = FileMode::Output;
  EXPECT_EQ(out.Received(), "");
}

}  // namespace
}  // namespace rtl
