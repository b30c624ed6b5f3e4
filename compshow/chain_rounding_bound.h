#pragma once
// How far the chain of multiplications or divisions by ten may drift from the
// exact figure, for the shortcuts that take its place.
#include <cstdint>

namespace rtl {

// Each step of the chain rounds its result to 64 bits: by at most half a unit
// of its last place, which is 2^-64 × 2^63 / M of it, M its significand. The
// significands of value × 10^k, k = 1, 2, ..., follow log2 of the value plus
// k × log2(10) modulo 1, so consecutive steps never all sit at the bottom of
// their binades: over any 28 consecutive steps the sum of 2^63 / M is at most
// 20.55 (the average is 1 / (2 ln 2) = 0.72), and over fewer at most the
// figures below. They are the largest sums over every starting point, which
// lie just after one of the significands passes a power of two, rounded up
// to 256ths and one more.
constexpr int32_t StepBlock = 28;
constexpr uint32_t StepBlockBounds[StepBlock + 1] = {
    1,    257,  462,  626,  867,  1072, 1236, 1463, 1668, 1832, 2045, 2250, 2414, 2613, 2818,
    2982, 3168, 3373, 3536, 3710, 3914, 4078, 4239, 4444, 4607, 4755, 4960, 5124, 5260};

// Σ 2^63 / M over `steps` (not negative) consecutive steps, in 256ths, at
// most: a relative drift of (this / 256) × 2^-64, before the compounding of
// the errors, which adds less than 2^-40 of it.
constexpr uint64_t ChainRoundingBound(int32_t steps) {
  return static_cast<uint64_t>(steps / StepBlock) * StepBlockBounds[StepBlock] +
         StepBlockBounds[steps % StepBlock];
}

// Two steps more, in 256ths, that the shortcuts add to the bound: for the
// step after the last one they look at, and for what the rounding of their
// own figures leaves.
constexpr uint64_t ChainRoundingSlack = uint64_t{2} * 256;

}  // namespace rtl
