#pragma once
// The chain that scales a small value by ten, step after step, until it
// reaches a bound just below a tenth; and where it ends, without taking its
// steps.
#include <cstdint>

#include "exact_value.h"

namespace rtl {

// Multiplies `a` (not 0; a denormal's scale is the smallest normal's) by 10
// until it reaches `bound` (normal), counting the steps in `steps`; returns
// where it ends, normal.
ExactValue ScaleToTenth(ExactValue a, ExactValue bound, int32_t& steps);

// The number of steps the chain takes, and two normal extended values between
// which the value it ends with lies.
struct TenthRange {
  int32_t Steps;
  ExactValue Low;
  ExactValue High;
};

// The value is significand × 2^(binaryExponent − 63), normal and below the
// bound; the bound is boundSignificand × 2^(boundExponent − 63), just below a
// tenth. Each step is off by at most 2^-64 × 2^63 / M of its result, M its
// significand, so the chain ends within a factor (1 ± g) of value × 10^Steps,
// with g below the chain's rounding bound for Steps steps
// (chain_rounding_bound.h). False where the number of steps is not certain.
bool ScaleToTenthRange(uint64_t significand, int32_t binaryExponent, uint64_t boundSignificand,
                       int32_t boundExponent, TenthRange& out);

}  // namespace rtl
