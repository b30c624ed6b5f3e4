#pragma once
// Extended values as integers: a finite, non-negative value as F × 2^Scale,
// and the few roundings of the conversion done on that form with the bits
// the x87 instructions give. Working on the integers spares the trips of a
// value between the x87 registers and the integer ones, each a 10-byte
// store read back in other widths, which the processor cannot forward.
#include <cstdint>

namespace rtl {

struct ExactValue {
  uint64_t F;
  int32_t Scale;
};

// The bits of an extended value in memory (its sign ignored): a denormal,
// and a pseudo-denormal, has the scale of the smallest normal.
ExactValue ExactOf(const long double& value);

// Normal: F has its top bit set; zero has F = 0.
ExactValue Normalized(ExactValue x);

// a × b and a + b for normal a and b, rounded to 64 bits, to nearest, ties
// to even, as the processor rounds them.
ExactValue ProductOf(ExactValue a, ExactValue b);
ExactValue SumOf(ExactValue a, ExactValue b);

// a ≥ b, both normal.
constexpr bool NotBelow(ExactValue a, ExactValue b) {
  return a.Scale != b.Scale ? a.Scale > b.Scale : a.F >= b.F;
}

}  // namespace rtl
