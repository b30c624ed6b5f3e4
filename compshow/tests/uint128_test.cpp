// The 128-bit figures of 32-bit targets, held to exact results; where the
// compiler has its own 128-bit type, also to it over many figures.
#include "uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using rtl::UInt128;

constexpr uint64_t kMax = UINT64_MAX;

// Takes the high half first, as a figure is written, though the struct stores Low first.
UInt128 Halves(uint64_t high, uint64_t low) {
  return UInt128::FromHalves(high, low);
}

// Compares the halves one by one, so these checks don't rest on the type's own operator== and a
// failure shows which half is off.
void ExpectHalves(const UInt128& x, uint64_t high, uint64_t low) {
  EXPECT_EQ(x.High, high);
  EXPECT_EQ(x.Low, low);
}

// A low sum smaller than its first operand signals the carry: kMax + 1 leaves 0, so the high half
// gains 1. Past either end the figure wraps modulo 2^128.
TEST(UInt128Test, CarriesAndBorrowsCrossTheHalves) {
  ExpectHalves(UInt128(kMax) + 1, 1, 0);
  ExpectHalves(Halves(1, 0) - 1, 0, kMax);
  ExpectHalves(UInt128(0) - 1, kMax, kMax);
  ExpectHalves(Halves(kMax, kMax) + 1, 0, 0);
  UInt128 x = kMax;
  ExpectHalves(++x, 1, 0);
}

TEST(UInt128Test, ProductsAreExactTo128Bits) {
  // (2^64 − 1)^2 = 2^128 − 2^65 + 1
  ExpectHalves(UInt128(kMax) * kMax, kMax - 1, 1);
  // Multiplying by 2^63 is a left shift by 63: the odd factor's lowest bit becomes the top bit of
  // the low half, and the rest lands in the high half.
  ExpectHalves(UInt128::FullProduct(0xCCCCCCCCCCCCCCCD, 0x8000000000000000), 0x6666666666666666,
               0x8000000000000000);
  // The high halves' products wrap, as the built-in type's do.
  ExpectHalves(Halves(1, 1) * Halves(1, 1), 2, 1);
  ExpectHalves(Halves(kMax, 0) * 2, kMax - 1, 0);
}

TEST(UInt128Test, ShiftsMoveBitsAcrossTheHalves) {
  struct Case {
    UInt128 X;
    int N;
    uint64_t LeftHigh, LeftLow, RightHigh, RightLow;
  };
  // The operand has both end bits of each half set, so a lost or misplaced bit shows. The counts
  // cover the early return at 0, the mixing of halves below 64, the whole-half move at 64 and the
  // last place, 127.
  const Case cases[] = {
      {Halves(0x8000000000000001, 0x8000000000000001), 0, 0x8000000000000001, 0x8000000000000001,
       0x8000000000000001, 0x8000000000000001},
      {Halves(0x8000000000000001, 0x8000000000000001), 1, 3, 2, 0x4000000000000000,
       0xC000000000000000},
      {Halves(0x8000000000000001, 0x8000000000000001), 63, 0xC000000000000000, 0x8000000000000000,
       1, 3},
      {Halves(0x8000000000000001, 0x8000000000000001), 64, 0x8000000000000001, 0, 0,
       0x8000000000000001},
      {Halves(0x8000000000000001, 0x8000000000000001), 127, 0x8000000000000000, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    ExpectHalves(c.X << c.N, c.LeftHigh, c.LeftLow);
    ExpectHalves(c.X >> c.N, c.RightHigh, c.RightLow);
  }
}

TEST(UInt128Test, QuotientsAreTakenDown) {
  // A non-zero high half sends this through the bit-by-bit division; the kMax / 7 case below, with
  // both high halves zero, takes the 64-bit shortcut.
  ExpectHalves(Halves(kMax, kMax) / 10, 0x1999999999999999, 0x9999999999999999);
  ExpectHalves(Halves(kMax, kMax) / Halves(1, 0), 0, kMax);
  ExpectHalves(Halves(kMax, kMax) / Halves(kMax, kMax), 0, 1);
  ExpectHalves(Halves(1, 0) / Halves(1, 1), 0, 0);
  ExpectHalves(UInt128(kMax) / 7, 0, kMax / 7);
}

TEST(UInt128Test, ComparesHighHalfFirst) {
  EXPECT_LT(Halves(0, kMax), Halves(1, 0));
  EXPECT_GT(Halves(1, 0), Halves(0, kMax));
  EXPECT_EQ(Halves(2, 3), Halves(2, 3));
  EXPECT_NE(Halves(2, 3), Halves(3, 2));
  // The low half is zero here, so a test of that half alone would take 2^64 for zero.
  EXPECT_TRUE(Halves(1, 0) != 0);
  EXPECT_FALSE(static_cast<bool>(UInt128(0)));
}

#if defined(__SIZEOF_INT128__)
TEST(UInt128Test, AgreesWithTheCompilersOwnType) {
  using Native = unsigned __int128;
  auto native = [](const UInt128& x) { return (Native{x.High} << 64) | x.Low; };
  std::mt19937_64 random(20240101);
  auto figure = [&random] {
    // Wide and narrow figures, and the halves' extremes.
    switch (random() % 4) {
      case 0:
        return UInt128(random() >> (random() % 64));
      case 1:
        return Halves(random() % 2 == 0 ? 0 : kMax, random());
      default:
        return Halves(random() >> (random() % 64), random());
    }
  };
  for (int i = 0; i < 20000; ++i) {
    const UInt128 a = figure();
    const UInt128 b = figure();
    // Counts stop at 127 because shifting the native type by 128 or more is undefined.
    const int n = static_cast<int>(random() % 128);
    ASSERT_EQ(native(a + b), native(a) + native(b));
    ASSERT_EQ(native(a - b), native(a) - native(b));
    ASSERT_EQ(native(a * b), native(a) * native(b));
    ASSERT_EQ(native(a << n), native(a) << n);
    ASSERT_EQ(native(a >> n), native(a) >> n);
    ASSERT_EQ(a < b, native(a) < native(b));
    // A narrow figure can come out as 0, which has no quotient to compare.
    if (b != 0) {
      ASSERT_EQ(native(a / b), native(a) / native(b));
    }
  }
}
#endif

}  // namespace
