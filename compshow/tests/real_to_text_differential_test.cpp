// The conversion against the reference it was trimmed from, over a million
// random values, patterns and field specifications: not one byte of any text
// may differ. The values lean on what the digit rules are sensitive to: whole
// Comp values, doubles of everyday magnitude, decimal texts that sit next to a
// rounding bound, runs of nines, and extended values of every magnitude.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "real_to_text.h"
#include "reference_real_to_text.h"

namespace rtl {
namespace {

struct FieldSpec {
  int32_t Width;
  int32_t Decimals;
  TReal_Type Kind;
};

long double FromBits(uint16_t signAndExponent, uint64_t significand) {
  long double value = 0;
  std::memcpy(&value, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
  return value;
}

class Source {
 public:
  explicit Source(uint64_t seed) : random_(seed) {}

  uint64_t Bits() { return random_(); }
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool OneIn(int n) { return Below(n) == 0; }

  // Widths and decimals around the layouts' limits, and past them.
  FieldSpec Spec() {
    FieldSpec s;
    switch (Below(6)) {
      case 0:
        s.Width = NoWidth;
        break;
      case 1:
        s.Width = Between(-40, 40);
        break;
      case 2:
        s.Width = Between(0, 30);
        break;
      case 3:
        s.Width = OneIn(2) ? 255 : Between(256, 32767);
        break;
      default:
        s.Width = Between(7, 25);
        break;
    }
    s.Decimals = OneIn(2) ? (OneIn(4) ? Between(-40, -1) : -1) : Between(0, 26);
    // Comp and double carry the programs; every code is still exercised.
    const int kinds[] = {4, 4, 4, 1, 1, 1, 0, 2, 3, 5, 6, 7};
    s.Kind = static_cast<TReal_Type>(kinds[Below(12)]);
    return s;
  }

  long double Value() {
    long double v = Magnitude();
    return OneIn(4) ? -v : v;
  }

 private:
  // A decimal text of `digits` random digits ending in `tail`, scaled by 10^e.
  long double DecimalText(int digits, const char* tail, int e) {
    char text[96];
    int n = 0;
    for (int i = 0; i < digits; ++i) text[n++] = static_cast<char>('0' + Below(10));
    n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%se%d", tail, e);
    return std::strtold(text, nullptr);
  }

  long double Magnitude() {
    switch (Below(20)) {
      case 0:
      case 1:
      case 2:
      case 3: {  // a whole Comp value of any length
        const int digits = Between(1, 19);
        uint64_t v = Bits() % 10000000000000000000u;
        uint64_t limit = 1;
        for (int i = 0; i < digits && limit < 1000000000000000000u; ++i) limit *= 10;
        if (digits < 19) v %= limit;
        return static_cast<long double>(static_cast<int64_t>(v & INT64_MAX));
      }
      case 4:
      case 5:
      case 6:
      case 7:
      case 8: {  // a double of magnitude 1e-20..1e20
        const long double mantissa = 1 + static_cast<long double>(Bits() >> 11) * 0x1p-53L;
        const double d = static_cast<double>(mantissa * std::pow(10.0L, Between(-20, 19)));
        return d;
      }
      case 9:
      case 10:
      case 11: {  // next to a rounding bound of some digit
        static const char* tails[] = {
            "5",       "49999999", "50000001", "4999999999999999999", "5000000000000000001",
            "9999999", "0000001",  ""};
        const long double v = DecimalText(Between(1, 18), tails[Below(8)], Between(-40, 40));
        return OneIn(2) ? static_cast<double>(v) : v;
      }
      case 12: {  // a run of nines, or a power of ten, a hair off
        const int nines = Between(1, 20);
        long double v = 1;
        for (int i = 0; i < nines; ++i) v = v * 10;
        v = OneIn(2) ? v - 1 : v;
        const long double scale = std::pow(10.0L, Between(-30, 30));
        const long double off = 1 + (Between(-3, 3) * 0x1p-63L);
        return v * scale * off;
      }
      case 13:
      case 14: {  // an extended value of magnitude 1e-60..1e60
        const int exponent = Between(-200, 200);
        return FromBits(static_cast<uint16_t>(16383 + exponent), Bits() | (uint64_t{1} << 63));
      }
      case 15: {  // any magnitude up to the extended range
        const int exponent = Between(-16382, 16383);
        return FromBits(static_cast<uint16_t>(16383 + exponent), Bits() | (uint64_t{1} << 63));
      }
      case 16: {  // large, with a short decimal significand
        const long double v = DecimalText(Between(1, 17), "", Between(17, 400));
        return OneIn(2) ? static_cast<double>(v) : v;
      }
      case 17: {  // a single or double of any magnitude
        return OneIn(2)
                   ? static_cast<long double>(
                         std::bit_cast<float>(static_cast<uint32_t>(Bits()) & 0x7F7FFFFFu))
                   : static_cast<long double>(std::bit_cast<double>(Bits() & 0x7FEFFFFFFFFFFFFFu));
      }
      case 18: {  // small whole numbers and simple fractions
        return static_cast<long double>(Between(0, 100000)) / (1 << Between(0, 12));
      }
      default: {  // any pattern: specials, denormals, unnormals, zero
        switch (Below(4)) {
          case 0:
            return FromBits(static_cast<uint16_t>(Bits()), Bits());
          case 1:
            return FromBits(0, Bits() >> Below(64));
          case 2:
            return FromBits(0x7FFF, OneIn(2) ? uint64_t{1} << 63 : Bits());
          default:
            return 0;
        }
      }
    }
  }

  std::mt19937_64 random_;
};

// A million cases in four shards of their own seeds, which the test driver
// runs side by side.
constexpr int Shards = 4;

class RealToFieldTextDifferential : public ::testing::TestWithParam<int> {};

TEST_P(RealToFieldTextDifferential, EveryTextEqualsTheReference) {
  // A longer run can be asked for: REAL_TO_TEXT_CASES=100000000 (in all).
  long cases = 1000000;
  if (const char* asked = std::getenv("REAL_TO_TEXT_CASES")) cases = std::atol(asked);
  cases /= Shards;
  Source source(20261224 + static_cast<uint64_t>(GetParam()));
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const long double value = source.Value();
    const FieldSpec spec = source.Spec();
    const std::string expected =
        reference::RealToFieldText(spec.Width, spec.Decimals, value, spec.Kind);
    const std::string text = RealToFieldText(spec.Width, spec.Decimals, value, spec.Kind);
    if (text != expected && ++differences <= 20) {
      ADD_FAILURE() << "value " << std::hexfloat << value << " width " << spec.Width << " decimals "
                    << spec.Decimals << " kind " << int{spec.Kind} << "\n  got [" << text
                    << "]\n want [" << expected << "]";
    }
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " cases";
}

INSTANTIATE_TEST_SUITE_P(Shard, RealToFieldTextDifferential, ::testing::Range(0, Shards));

}  // namespace
}  // namespace rtl
