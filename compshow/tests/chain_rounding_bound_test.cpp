// The rounding bound that the shortcuts take in place of the chain of
// multiplications or divisions by ten: the processor's own chains, step by
// step from random values, never drift further from the exact figure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <tuple>

#include "chain_rounding_bound.h"
#include "powers_of_ten.h"
#include "uint128.h"

namespace rtl {
namespace {

// A 128-bit figure as a long double, to the nearest.
long double Wide(uint128 x) {
  return static_cast<long double>(static_cast<uint64_t>(x >> 64)) * 0x1p64L +
         static_cast<long double>(static_cast<uint64_t>(x));
}

struct Parts {
  uint64_t Significand;
  int32_t Exponent;  // value = Significand × 2^(Exponent − 63)
};

Parts PartsOf(long double v) {
  Parts p;
  uint16_t top;
  std::memcpy(&p.Significand, &v, 8);
  std::memcpy(&top, reinterpret_cast<const char*>(&v) + 8, 2);
  p.Exponent = (top & 0x7FFF) - 16383;
  return p;
}

// |chain − exact| / chain, with exact = start × 10^k to 128 bits.
long double Drift(Parts start, int32_t k, long double chain) {
  const Parts c = PartsOf(chain);
  const uint128 exact = ScaledByPowerOfTen(start.Significand, start.Exponent, k, 126 - c.Exponent);
  if (exact == 0) return -1;  // outside the table's reach
  const uint128 ours = static_cast<uint128>(c.Significand) << 63;
  const uint128 difference = exact > ours ? exact - ours : ours - exact;
  return Wide(difference) / Wide(ours);
}

long double Allowed(int32_t steps) {
  return static_cast<long double>(ChainRoundingBound(steps)) / 256 * 0x1p-64L * (1 + 0x1p-40L) +
         0x1p-99L;
}

long double RandomValue(std::mt19937_64& random, int32_t exponent) {
  long double v = 0;
  const uint64_t significand = random() | (uint64_t{1} << 63);
  const uint16_t top = static_cast<uint16_t>(exponent + 16383);
  std::memcpy(&v, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &top, 2);
  return v;
}

TEST(ChainRoundingBound, HoldsForTheProcessorsChains) {
  std::mt19937_64 random(20270103);
  long double worst = 0;
  long checked = 0;
  for (int round = 0; round < 600; ++round) {
    // Up by ten from near the bottom of the range, down from near the top.
    const long double low = RandomValue(random, -16300 + static_cast<int32_t>(random() % 64));
    const long double high = RandomValue(random, 16300 - static_cast<int32_t>(random() % 64));
    long double up = low, down = high;
    for (int32_t k = 1; k <= 4800; ++k) {
      up = up * 10;
      down = down / 10;
      for (const auto& [start, chain, power] :
           {std::tuple{low, up, k}, std::tuple{high, down, -k}}) {
        const long double drift = Drift(PartsOf(start), power, chain);
        if (drift < 0) continue;
        ++checked;
        ASSERT_LE(drift, Allowed(k)) << "from " << std::hexfloat << start << " after " << k;
        worst = std::fmax(worst, drift / Allowed(k));
      }
    }
  }
  // Every step was in the table's reach, and the bound is no looser than it
  // need be: a single step can come within a hair of it.
  EXPECT_EQ(checked, 600 * 4800 * 2);
  EXPECT_GT(worst, 0.9L);
}

// The table's figures are the largest sums of 2^63 / M over that many
// consecutive steps: recomputed from every starting point just past a power of
// two, they are never more than the table says.
TEST(ChainRoundingBound, TableCoversEveryStartingPoint) {
  const long double step = -std::log2(10.0L);
  for (int32_t steps = 1; steps <= StepBlock; ++steps) {
    long double most = 0;
    for (int32_t wrapped = 0; wrapped < steps; ++wrapped) {
      long double sum = 0;
      for (int32_t k = 0; k < steps; ++k) {
        long double phase = std::fmod((k - wrapped) * step, 1.0L);
        if (phase < 0) phase += 1;
        if (k == wrapped) phase = 0;
        sum += std::exp2(-phase);
      }
      most = std::fmax(most, sum);
    }
    EXPECT_LE(most * 256, static_cast<long double>(ChainRoundingBound(steps))) << steps;
  }
}

}  // namespace
}  // namespace rtl
