#include "random.h"

#include <gtest/gtest.h>

#include <random>

#include "tick_count.h"

namespace {

TEST(Random, KnownThrowsAfterSeedOne) {
  RandSeed = 1;
  const int32_t expected[] = {2, 5, 4, 5, 0};
  for (int32_t e : expected) EXPECT_EQ(Random(6), e);
}

TEST(Random, ReferenceFirstOutput) {
  RandSeed = 5489;
  EXPECT_EQ(RandomWord(), 3499211612u);
}

TEST(Random, MillionOutputsMatchTheReferenceGenerator) {
  for (uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
    RandSeed = seed;
    std::mt19937 reference(seed);
    for (int i = 0; i < 1000000; ++i) {
      uint32_t expected = reference();
      uint32_t got = RandomWord();
      if (got != expected) {
        ADD_FAILURE() << "seed " << seed << ", output " << i << ": " << got << " != " << expected;
        break;
      }
    }
  }
}

TEST(Random, ScalesByTheHighHalfOfTheProduct) {
  // x mod n would give other values for most of these.
  for (int32_t n : {1, 2, 6, 7, 1000, INT32_MAX}) {
    RandSeed = 77;
    std::mt19937 reference(77);
    for (int i = 0; i < 1000; ++i) {
      uint64_t x = reference();
      int32_t got = Random(n);
      ASSERT_EQ(got, static_cast<int32_t>((x * static_cast<uint64_t>(n)) >> 32)) << n;
      ASSERT_GE(got, 0);
      ASSERT_LT(got, n);
    }
  }
}

TEST(Random, AssigningTheSeedRestartsTheSequence) {
  RandSeed = 9;
  int32_t first[3] = {Random(1000), Random(1000), Random(1000)};
  RandSeed = 9;  // the same value again still counts as an assignment
  for (int32_t f : first) EXPECT_EQ(Random(1000), f);
  // Reading the seed changes nothing: the sequence goes on.
  RandSeed = 9;
  Random(1000);
  uint32_t seed = RandSeed;
  EXPECT_EQ(seed, 9u);
  EXPECT_EQ(Random(1000), first[1]);
}

TEST(Random, NoRangeGivesZeroAndDrawsNothing) {
  RandSeed = 1;
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-6), 0);
  EXPECT_EQ(Random(6), 2);  // still the first throw of seed 1
}

TEST(Random, RandomizeSeedsFromTheTickCounter) {
  RandSeed = 0;
  Randomize();
  uint32_t seed = RandSeed;
  EXPECT_LT(rtl::GetTickCount() - seed, 1000u);  // milliseconds, wrapping
  int32_t fromRandomize[4] = {Random(6), Random(6), Random(6), Random(6)};
  RandSeed = seed;  // a second run that read the same tick count
  for (int32_t f : fromRandomize) EXPECT_EQ(Random(6), f);
}

}  // namespace
