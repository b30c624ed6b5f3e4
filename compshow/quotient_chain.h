#pragma once
// The chain of divisions by ten that gives the digits of a value's integer
// part, taken on the significands with the processor's rounding.
#include <cstdint>

#include "uint128.h"

namespace rtl {

// The integer part keeps only its most significant quotients.
constexpr int StoredQuotients = 18;

// A quotient of the chain as significand and binary exponent: M × 2^(E − 63).
struct Quotient {
  uint64_t M;
  int32_t E;
};

// q / 10 as the processor rounds it, on the significand: q / 10 is
// M × 2^s / 5 × 2^(E − 1 − s), with s = 2 or 3 so that the new significand
// keeps its top bit, and rounding M × 2^s / 5 to nearest is taking
// (M × 2^s + 2) / 5 down, as a fifth is never a tie.
//
// One product gives both: y = M × C / 2^64 with C = (2^66 + 1) / 5 is
// 4M/5 + e, e = M / (5 × 2^64) in [0.1, 0.2), so its whole part H is that of
// 4M/5, and its fraction L is f + e, f the fraction of 4M/5 (a multiple of
// 0.2). (4M + 2) / 5 taken down is H + (f ≥ 0.6), used from M ≥ 1.25 × 2^63
// on, where e ≥ 0.125: that is y + 0.35 taken down, as L then lies in
// [0.525, 0.6) or [0.725, 0.8) on either side of 0.65. Below, (8M + 2) / 5
// taken down is M + (3M + 2) / 5 taken down, and with y' = M × C' / 2^64,
// C' = (3 × 2^64 + 2) / 5, 3M/5 + e' with e' = 2M / (5 × 2^64) in
// [0.2, 0.25), the second term is y' + 0.25 taken down (a fraction 0.6 of
// 3M/5 reaches 1.05, 0.4 stays below 0.9). Both are then one product and one
// addition with carry, the carry added to the high half (and to M) in one
// step. Which of the two applies follows the binary exponents of
// value / 10^k, a pattern the branch predictor learns; a choice without a
// branch measured slower.
inline Quotient TenthOf(Quotient q) {
  constexpr uint64_t FiveFourths = uint64_t{5} << 61;
  constexpr uint64_t FourFifths = 0xCCCCCCCCCCCCCCCD;   // (2^66 + 1) / 5
  constexpr uint64_t ThreeFifths = 0x999999999999999A;  // (3 × 2^64 + 2) / 5
  constexpr uint128 Point35 = 0x599999999999999A;       // 0.35 × 2^64
  constexpr uint128 Point25 = uint128{1} << 62;         // 0.25 × 2^64
  if (q.M >= FiveFourths) {
    const uint128 y = static_cast<uint128>(q.M) * FourFifths;
    return {static_cast<uint64_t>((y + Point35) >> 64), q.E - 3};
  }
  const uint128 y = static_cast<uint128>(q.M) * ThreeFifths;
  const uint128 plusM = (static_cast<uint128>(q.M) << 64) | Point25;
  return {static_cast<uint64_t>((y + plusM) >> 64), q.E - 4};
}

// The chain from q while the quotient exceeds the bound (a figure in
// [1/2, 1) given by its significand); returns the number of quotients, the
// last ones of which are kept in `quotients`, quotient j at (j − 1) % 18.
int QuotientChain(Quotient q, uint64_t bound, Quotient (&quotients)[StoredQuotients]);

}  // namespace rtl
