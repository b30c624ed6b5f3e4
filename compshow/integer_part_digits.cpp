// The leading integer digits of a large value from one scaling by a power of
// ten, checked against the bounds of the rounding errors that the chain of
// divisions by ten would gather.
//
// The chain: Q1 is the value, Qk+1 is Qk / 10 rounded to the 64-bit
// significand, while Qk exceeds the bound just below 1. Each division is off
// by at most 2^-64 × 2^63 / M of its result, M its significand, so Qj lies
// within a factor (1 ± g) of the exact value / 10^(j-1), with g below the
// chain's rounding bound for j - 1 steps (chain_rounding_bound.h). The
// digits the chain writes for its top quotients are int(Qj) − 10 × int(Qj+1),
// and the next quotient decides the rounding. When no quotient that the
// errors allow comes near a whole number, the top quotients' whole parts are
// those of the exact quotients, which are the decimal digits of one scaled
// number X = value / 10^k; that is what is checked here, in fixed point with
// 64 fraction bits.
#include "integer_part_digits.h"

#include <bit>

#include "chain_rounding_bound.h"
#include "powers_of_ten.h"

namespace rtl {

namespace {

// A value of this size gives at most 17 digits from its integer part.
constexpr int32_t MostDigits = 17;
constexpr int32_t StoredQuotients = 18;
constexpr uint128 One = uint128{1} << 64;

// log2 of a figure from its binary exponent and top bits, linear between
// powers of two: below the true one by 0.086 at most.
double LeastLog2(uint64_t significand, int32_t binaryExponent) {
  return binaryExponent + static_cast<double>(significand >> 11) * 0x1p-52 - 1;
}

constexpr double Log10Of2 = 0.30102999566398120;
constexpr double Log10Of2Point5 = 0.39794000867203761;

// Whether every X of the value's decimal mantissa needs a margin of 2.5
// units or more, with a margin of X × (steps / 256 + 2) × 2^-64: so before
// the scaling, from logarithms, where X = m × 10^count for the mantissa m.
// The mantissa's logarithm is taken low (by 0.026 at most), the largest X's
// high, so a value is declined here only where the tests below would decline
// it; one whose low logarithm wrapped below a whole number is let through.
bool MarginTooWide(uint64_t significand, int32_t binaryExponent, int32_t count, uint64_t steps256) {
  const double mantissaLog = [&] {
    const double log10Value = LeastLog2(significand, binaryExponent) * Log10Of2;
    return log10Value - static_cast<double>(static_cast<int64_t>(log10Value));
  }();
  const uint64_t perStep = steps256 + ChainRoundingSlack;
  const int top = static_cast<int>(std::bit_width(perStep)) - 1;
  const double perStepLog2 = LeastLog2(perStep << (63 - top), top);
  // X × perStep / 256 × 2^-64 ≥ 2.5 ⟺ log10 X ≥ log10 2.5 + 72 log10 2 − log10 perStep.
  const double largestMantissaLog = Log10Of2Point5 + (72 - perStepLog2) * Log10Of2 - count;
  if (largestMantissaLog < 0) return true;
  constexpr double WrapGuard = 0.03;
  return mantissaLog >= largestMantissaLog + 1e-9 && mantissaLog < 1 - WrapGuard;
}

}  // namespace

bool LargeIntegerDigits(uint64_t significand, int32_t binaryExponent, int32_t budget,
                        uint64_t oneBoundSignificand, LeadingDigits& out) {
  const int32_t count = budget < MostDigits ? budget : MostDigits;
  // n, the number of quotients, is 1 + the decimal exponent; the scaled
  // number is the (n − count)-th quotient, X = value / 10^(n − count − 1),
  // which must lie between oneBound × 10^count and oneBound × 10^(count + 1).
  int32_t decimalExponent = static_cast<int32_t>((int64_t{binaryExponent} * 78913) >> 18);
  // Past a margin of 2.5 units no X passes the tests below (its last digit
  // would lie more than the margin from 0, 5 and 10), and the margin is at
  // least X units for each step of the chain's rounding bound.
  const int32_t leastQuotients = decimalExponent > 1 ? decimalExponent - 1 : 0;
  if (MarginTooWide(significand, binaryExponent, count, ChainRoundingBound(leastQuotients))) {
    return false;
  }
  const uint128 lowest = static_cast<uint128>(oneBoundSignificand) * PowersOfTen[count];
  const uint128 highest = static_cast<uint128>(oneBoundSignificand) * PowersOfTen[count + 1];
  uint128 x = 0;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 3) return false;
    x = decimalExponent - count < 0
            ? 0
            : ScaledByPowerOfTen(significand, binaryExponent, count - decimalExponent, 64);
    if (x == 0) return false;
    if (x < lowest) {
      --decimalExponent;
    } else if (x >= highest) {
      ++decimalExponent;
    } else {
      break;
    }
  }
  const int32_t quotients = decimalExponent + 1;
  // Quotients must be left over; up to 18 of them, all are used when the
  // budget allows.
  if (quotients <= count || (quotients <= StoredQuotients && budget >= quotients)) return false;

  // How far any of the quotients involved may lie from the exact figure,
  // measured in units of X's last fraction bit.
  const uint64_t whole = static_cast<uint64_t>(x >> 64);
  const uint128 drift =
      ((static_cast<uint128>(whole + 1) * (ChainRoundingBound(quotients) + ChainRoundingSlack)) >>
       8) +
      1;
  const uint128 margin = drift + (drift >> 8) + (x >> 100) + 4;

  // The quotient count: the top quotient above oneBound, the one after it not.
  if (x - margin <= lowest || x + margin > highest) return false;
  // No quotient near a whole number (X not near a multiple of 10), and the
  // next digit not near 5.
  const uint128 lastTen = (static_cast<uint128>(whole % 10) << 64) | static_cast<uint64_t>(x);
  if (lastTen <= margin || lastTen + margin >= 10 * One) return false;
  const uint128 half = 5 * One;
  const bool roundUp = lastTen >= half;
  if (roundUp ? lastTen - margin < half : lastTen + margin >= half) return false;

  out.Digits = whole / 10;
  out.Count = count;
  out.Exponent = quotients - 1;
  out.Cut = true;
  out.RoundUp = roundUp;
  return true;
}

bool ModerateIntegerDigits(uint64_t significand, int32_t binaryExponent, int32_t budget,
                           uint64_t oneBoundSignificand, LeadingDigits& out) {
  if (binaryExponent < 0 || binaryExponent > 58) return false;
  // The value in fixed point with 64 fraction bits, exactly: X = Q1.
  const uint128 x = static_cast<uint128>(significand) << (binaryExponent + 1);
  const uint64_t whole = static_cast<uint64_t>(x >> 64);
  const uint64_t fraction = static_cast<uint64_t>(x);
  int32_t digits = 1;
  while (digits < 19 && whole >= PowersOfTen[digits]) ++digits;

  // Quotient j is X / 10^(j−1) within a factor (1 ± g); in X's units every
  // one of them lies within this margin of the exact figure.
  const uint128 drift = static_cast<uint128>(whole + 1) * static_cast<uint64_t>(digits + 2);
  const uint128 margin = drift + (drift >> 8) + 4;
  // The quotient count: `digits`, or one more when X / 10^digits, just below
  // 1, still exceeds oneBound.
  const uint128 topBound = static_cast<uint128>(oneBoundSignificand) * PowersOfTen[digits];
  int32_t quotients;
  if (x > topBound + margin) {
    quotients = digits + 1;
  } else if (x + margin <= topBound) {
    quotients = digits;
    const uint128 lowBound = static_cast<uint128>(oneBoundSignificand) * PowersOfTen[digits - 1];
    if (x <= lowBound + margin) return false;
  } else {
    return false;
  }
  if (quotients > StoredQuotients) return false;

  // A whole value: every quotient is exact while it is whole, and otherwise
  // at least a unit of X away from a whole number or the half-way point of
  // the next digit, which is more than the margin. A value with a fraction:
  // no quotient near a whole number, so X not near a multiple of 10.
  if (fraction != 0) {
    const uint128 lastTen = (static_cast<uint128>(whole % 10) << 64) | fraction;
    if (lastTen <= margin || lastTen + margin >= 10 * One) return false;
  }
  const int32_t count = budget < quotients ? budget : quotients;
  const int32_t left = quotients - count;  // quotients not used
  out.Digits = whole / PowersOfTen[left];
  out.Count = count;
  out.Exponent = quotients - 1;
  out.Cut = left > 0;
  out.RoundUp = false;
  if (left > 0) {
    // The next digit is that of quotient `left`; the first quotient is the
    // value itself, exact.
    out.RoundUp = (whole / PowersOfTen[left - 1]) % 10 >= 5;
    if (left >= 2 && fraction != 0) {
      const uint128 rest = (static_cast<uint128>(whole % PowersOfTen[left]) << 64) | fraction;
      const uint128 half = static_cast<uint128>(5 * PowersOfTen[left - 1]) << 64;
      if (out.RoundUp ? rest - margin < half : rest + margin >= half) return false;
    }
  }
  return true;
}

}  // namespace rtl
