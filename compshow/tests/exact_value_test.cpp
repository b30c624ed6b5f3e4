// Products and sums on the significands against the processor's own: the
// same bits for operands of every size and distance, ties included.
#include "exact_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace rtl {
namespace {

long double FromParts(uint64_t significand, int32_t biased) {
  long double value = 0;
  const uint16_t top = static_cast<uint16_t>(biased);
  std::memcpy(&value, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &top, 2);
  return value;
}

bool Equal(ExactValue a, ExactValue b) {
  return a.F == b.F && a.Scale == b.Scale;
}

TEST(ExactValue, ProductsAndSumsRoundAsTheProcessor) {
  std::mt19937_64 random(20270103);
  for (int i = 0; i < 400000; ++i) {
    uint64_t fa = random() | (uint64_t{1} << 63);
    uint64_t fb = random() | (uint64_t{1} << 63);
    // Short significands make exact results and ties.
    if (i % 3 == 1) fb &= ~((uint64_t{1} << (random() % 64)) - 1);
    if (i % 5 == 2) fa &= ~((uint64_t{1} << (random() % 64)) - 1);
    const int32_t ea = 16383 - 200 + static_cast<int32_t>(random() % 400);
    // Distances of 0 to 140 places, both ways.
    const int32_t eb = ea - 140 + static_cast<int32_t>(random() % 281);
    const long double a = FromParts(fa, ea);
    const long double b = FromParts(fb, eb);
    const long double product = a * b;
    const long double sum = a + b;
    ASSERT_TRUE(Equal(ProductOf(ExactOf(a), ExactOf(b)), ExactOf(product)))
        << std::hexfloat << a << " × " << b;
    ASSERT_TRUE(Equal(SumOf(ExactOf(a), ExactOf(b)), ExactOf(sum)))
        << std::hexfloat << a << " + " << b;
    EXPECT_EQ(NotBelow(ExactOf(a), ExactOf(b)), a >= b);
  }
}

TEST(ExactValue, NormalizedKeepsTheValue) {
  const ExactValue x = Normalized({0x0000000000012345, -80});
  EXPECT_EQ(x.F, uint64_t{0x12345} << 47);
  EXPECT_EQ(x.Scale, -80 - 47);
  EXPECT_EQ(Normalized({0, -64}).F, 0u);
}

}  // namespace
}  // namespace rtl
