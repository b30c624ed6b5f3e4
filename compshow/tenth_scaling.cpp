// The chain's end from one scaling by a power of ten, and the bounds of the
// rounding errors it would gather on its way.
#include "tenth_scaling.h"

#include <bit>
#include <cstring>

#include "chain_rounding_bound.h"
#include "powers_of_ten.h"

namespace rtl {

namespace {

// Figures below 1 in fixed point with this many fraction bits.
constexpr int32_t FractionBits = 124;
constexpr int32_t ExponentBias = 16383;

int LeadingZeros(uint128 x) {
  const uint64_t high = static_cast<uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(x));
}

// x × 2^-124 (x not 0) as an extended value, rounded down or up.
ExactValue ExtendedOf(uint128 x, bool up) {
  const int zeros = LeadingZeros(x);
  const uint128 normal = x << zeros;
  uint64_t significand = static_cast<uint64_t>(normal >> 64);
  int32_t scale = 3 - zeros - 63;
  if (up && static_cast<uint64_t>(normal) != 0 && ++significand == 0) {
    significand = uint64_t{1} << 63;
    ++scale;
  }
  return {significand, scale};
}

// a × 10 as the processor rounds it, on the significand: 10M has 67 bits
// below 0.8 × 2^64 and 68 from there, so the product's significand is 10M / 8
// or 10M / 16 rounded to nearest, ties to even. 10M / 8 is M + M / 4, and
// taking M / 4 down leaves a quarter to round from the two bits below it and
// the one above (the parity): 1 for the bit patterns 3, 6 and 7 of M's last
// three. 10M / 16 is M / 2 + M / 8 with those taken down, which leaves one to
// add for an odd M and for 6, 12 and 14 in its last four bits (4 and 12 are
// the ties, which go to the even result). Each step is four additions, shifts and masks
// deep, against an x87 multiplication's longer latency; the choice of the two
// follows the binary exponents of value × 10^k, a pattern the branch
// predictor learns.
ExactValue TenTimes(ExactValue a) {
  constexpr uint64_t SixtyEightBitsFrom = 0xCCCCCCCCCCCCCCCD;
  constexpr uint32_t RoundUpOfEighths = 0xC8;       // last three bits 3, 6, 7
  constexpr uint32_t RoundUpOfSixteenths = 0xFAEA;  // odd ones, 6, 12 and 14
  if (a.F < SixtyEightBitsFrom) {
    return {a.F + (a.F >> 2) + ((RoundUpOfEighths >> (a.F & 7)) & 1), a.Scale + 3};
  }
  return {(a.F >> 1) + (a.F >> 3) + ((RoundUpOfSixteenths >> (a.F & 15)) & 1), a.Scale + 4};
}

}  // namespace

// The chain on the significand, in a function of its own that keeps it in
// registers. A denormal starts as the normal number it is: its products by
// ten are exact while they stay below the normal range, and rounded as a
// normal's after.
[[gnu::noinline]] ExactValue ScaleToTenth(ExactValue a, ExactValue bound, int32_t& steps) {
  ExactValue x = Normalized(a);
  int32_t count = 0;
  // Every step raises the scale, so one comparison a step finds the binade,
  // and at most one more step is taken in it.
  for (; x.Scale < bound.Scale; ++count) x = TenTimes(x);
  if (x.Scale == bound.Scale && x.F < bound.F) {
    x = TenTimes(x);
    ++count;
  }
  steps = count;
  return x;
}

bool ScaleToTenthRange(uint64_t significand, int32_t binaryExponent, uint64_t boundSignificand,
                       int32_t boundExponent, TenthRange& out) {
  if (binaryExponent < 1 - ExponentBias || boundExponent < -8 || boundExponent > -4) return false;
  const uint128 bound = static_cast<uint128>(boundSignificand)
                        << (boundExponent - 63 + FractionBits);
  // value × 10^steps lies between the bound and ten times it.
  int32_t steps = -static_cast<int32_t>((int64_t{binaryExponent} * 78913) >> 18) - 1;
  uint128 x = 0;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 3) return false;
    x = ScaledByPowerOfTen(significand, binaryExponent, steps, FractionBits);
    if (x == 0) return false;
    if (x < bound) {
      ++steps;
    } else if (x / 10 >= bound) {
      --steps;
    } else {
      break;
    }
  }
  if (steps <= 0) return false;

  const uint128 drift =
      ((((x >> 64) + 1) * (ChainRoundingBound(steps) + ChainRoundingSlack)) >> 8) + 1;
  const uint128 margin = drift + (drift >> 8) + (x >> 100) + 4;
  const uint128 low = x - margin;
  const uint128 high = x + margin;
  // The last step reaches the bound for certain, the one before it for
  // certain not.
  if (low < bound || high / 10 >= bound) return false;
  out.Steps = steps;
  out.Low = ExtendedOf(low, false);
  out.High = ExtendedOf(high, true);
  return true;
}

}  // namespace rtl
