// The chain that scales a small value towards a tenth, taken on the
// significand, against the processor's own multiplications: the same end,
// bit for bit, and the same number of steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "tenth_scaling.h"

namespace rtl {
namespace {

long double FromBits(uint16_t biased, uint64_t significand) {
  long double value = 0;
  std::memcpy(&value, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &biased, 2);
  return value;
}

TEST(ScaleToTenth, EqualsTheProcessorsChain) {
  // The bounds of the kinds, and one of its own.
  const long double bounds[] = {0.1L - 1.1920928955e-07L, 0.1L - 2.2204460493e-16L,
                                0.1L - 1.0842021725e-19L, 0.1L};
  std::mt19937_64 random(20270103);
  for (int i = 0; i < 40000; ++i) {
    uint64_t significand = random() | (uint64_t{1} << 63);
    // Every significand pattern the rounding tells apart: low bits at the
    // ties, the boundary between 67- and 68-bit products.
    if (i % 4 == 1) significand = (significand & ~uint64_t{15}) | (i / 4 % 16);
    if (i % 4 == 2) significand = 0xCCCCCCCCCCCCCCCD - 8 + (i / 4 % 16);
    uint16_t biased = static_cast<uint16_t>(1 + random() % 16378);
    // Denormals and pseudo-denormals, of every width.
    if (i % 16 == 3) {
      biased = 0;
      significand >>= random() % 64;
    }
    const long double value = FromBits(biased, significand);
    const long double bound = bounds[i % 4];
    if (!(value < bound) || value == 0) continue;
    long double expected = value;
    int32_t expectedSteps = 0;
    while (expected < bound) {
      expected = expected * 10;
      ++expectedSteps;
    }
    int32_t steps = -1;
    const ExactValue end = ScaleToTenth(ExactOf(value), ExactOf(bound), steps);
    const ExactValue want = ExactOf(expected);
    ASSERT_TRUE(end.F == want.F && end.Scale == want.Scale && steps == expectedSteps)
        << std::hexfloat << value << " ends at " << end.F << " × 2^" << end.Scale << " after "
        << steps << ", want " << expected << " after " << expectedSteps;
  }
}

}  // namespace
}  // namespace rtl
