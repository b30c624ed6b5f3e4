// The chain's end from one scaling by a power of ten, and the bounds of the
// rounding errors it would gather on its way.
#include "tenth_scaling.h"

#include <bit>
#include <cstring>

#include "powers_of_ten.h"

namespace rtl {

namespace {

using uint128 = unsigned __int128;

// Figures below 1 in fixed point with this many fraction bits.
constexpr int32_t FractionBits = 124;
constexpr int32_t ExponentBias = 16383;

int LeadingZeros(uint128 x) {
  const uint64_t high = static_cast<uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(x));
}

// x × 2^-124 (x not 0) as an extended value, rounded down or up.
long double ExtendedOf(uint128 x, bool up) {
  const int zeros = LeadingZeros(x);
  const uint128 normal = x << zeros;
  uint64_t significand = static_cast<uint64_t>(normal >> 64);
  int32_t binaryExponent = 3 - zeros;
  if (up && static_cast<uint64_t>(normal) != 0 && ++significand == 0) {
    significand = uint64_t{1} << 63;
    ++binaryExponent;
  }
  const uint16_t top = static_cast<uint16_t>(binaryExponent + ExponentBias);
  long double value = 0;
  std::memcpy(&value, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &top, 2);
  return value;
}

}  // namespace

// A function of its own keeps `a` in a register: in the caller it would live
// in memory, a store and a load in every step.
[[gnu::noinline]] long double ScaleToTenth(long double a, long double bound, int32_t& steps) {
  int32_t count = 0;
  while (a < bound) {
    a = a * 10;
    ++count;
  }
  steps = count;
  return a;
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

  const uint128 drift = ((x >> 64) + 1) * static_cast<uint64_t>(steps + 2);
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
