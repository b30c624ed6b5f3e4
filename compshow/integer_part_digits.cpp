// The leading integer digits of a large value from one scaling by a power of
// ten, checked against the bounds of the rounding errors that the chain of
// divisions by ten would gather.
//
// The chain: Q1 is the value, Qk+1 is Qk / 10 rounded to the 64-bit
// significand, while Qk exceeds the bound just below 1. Each division is off
// by at most 2^-64 of its result, so Qj lies within a factor (1 ± g) of the
// exact value / 10^(j-1), with g below (j - 1) × 2^-64 × (1 + 2^-40). The
// digits the chain writes for its top quotients are int(Qj) − 10 × int(Qj+1),
// and the next quotient decides the rounding. When no quotient that the
// errors allow comes near a whole number, the top quotients' whole parts are
// those of the exact quotients, which are the decimal digits of one scaled
// number X = value / 10^k; that is what is checked here, in fixed point with
// 64 fraction bits.
#include "integer_part_digits.h"

#include <array>

namespace rtl {

namespace {

using uint128 = unsigned __int128;

// A positive number as F × 2^-Shift with F's top bit set; F is rounded down,
// so the true value is at least the one stored.
struct Scaled {
  uint128 F;
  int32_t Shift;
};

constexpr uint128 TopBit = uint128{1} << 127;

constexpr uint128 HighHalfOfProduct(uint128 a, uint128 b) {
  const uint128 mask = UINT64_MAX;
  const uint128 aLo = a & mask, aHi = a >> 64, bLo = b & mask, bHi = b >> 64;
  const uint128 lolo = aLo * bLo, lohi = aLo * bHi, hilo = aHi * bLo, hihi = aHi * bHi;
  const uint128 middle = (lolo >> 64) + (lohi & mask) + (hilo & mask);
  return hihi + (lohi >> 64) + (hilo >> 64) + (middle >> 64);
}

constexpr Scaled Times(Scaled a, Scaled b) {
  uint128 f = HighHalfOfProduct(a.F, b.F);
  int32_t shift = a.Shift + b.Shift - 128;
  if ((f & TopBit) == 0) {
    f <<= 1;
    ++shift;
  }
  return {f, shift};
}

constexpr Scaled Tenth(Scaled a) {
  uint128 f = a.F / 10;
  int32_t shift = a.Shift;
  while ((f & TopBit) == 0) {
    f <<= 1;
    ++shift;
  }
  return {f, shift};
}

// 10^-k = Fine[k % 32] × Coarse[k / 32]; enough rows for the largest extended
// value. Every stored figure is rounded down by less than 2^-110 of itself.
constexpr int FineStep = 32;
constexpr int CoarseRows = 160;

constexpr std::array<Scaled, FineStep + 1> MakeFine() {
  std::array<Scaled, FineStep + 1> rows{};
  rows[0] = {TopBit, 127};
  for (int i = 1; i <= FineStep; ++i) rows[i] = Tenth(rows[i - 1]);
  return rows;
}
constexpr auto Fine = MakeFine();

constexpr std::array<Scaled, CoarseRows> MakeCoarse() {
  std::array<Scaled, CoarseRows> rows{};
  rows[0] = {TopBit, 127};
  for (int i = 1; i < CoarseRows; ++i) rows[i] = Times(rows[i - 1], Fine[FineStep]);
  return rows;
}
constexpr auto Coarse = MakeCoarse();

constexpr uint64_t PowersOfTen[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000,
                                    100000000000000000,
                                    1000000000000000000};

// A value of this size gives at most 17 digits from its integer part.
constexpr int32_t MostDigits = 17;
constexpr int32_t StoredQuotients = 18;
constexpr uint128 One = uint128{1} << 64;

// value / 10^k in fixed point with 64 fraction bits, rounded down; the exact
// figure exceeds it by less than 2^-100 of it plus 2 units. Zero when k is
// beyond the table or the result does not fit.
uint128 ScaledDown(uint64_t significand, int32_t binaryExponent, int32_t k) {
  if (k < 0 || k / FineStep >= CoarseRows) return 0;
  const Scaled power =
      k % FineStep == 0 ? Coarse[k / FineStep] : Times(Fine[k % FineStep], Coarse[k / FineStep]);
  // significand × F as three 64-bit limbs (the lowest is cut off by every
  // shift that can come), then shifted to 64 fraction bits:
  // value × 10^-k × 2^64 = significand × F × 2^(binaryExponent + 1 − Shift).
  const uint128 low = static_cast<uint128>(significand) * static_cast<uint64_t>(power.F);
  const uint128 high = static_cast<uint128>(significand) * static_cast<uint64_t>(power.F >> 64);
  const uint128 middle = (low >> 64) + static_cast<uint64_t>(high);
  const uint64_t limb1 = static_cast<uint64_t>(middle);
  const uint64_t limb2 = static_cast<uint64_t>(high >> 64) + static_cast<uint64_t>(middle >> 64);
  const int32_t shift = power.Shift - binaryExponent - 1;
  // The result must stay below 2^124, the product is at least 2^190.
  if (shift < 67 || shift >= 192) return 0;
  if (shift >= 128) return limb2 >> (shift - 128);
  const uint128 top = (static_cast<uint128>(limb2) << 64) | limb1;
  return top >> (shift - 64);
}

}  // namespace

bool LargeIntegerDigits(uint64_t significand, int32_t binaryExponent, int32_t budget,
                        uint64_t oneBoundSignificand, LeadingDigits& out) {
  const int32_t count = budget < MostDigits ? budget : MostDigits;
  // n, the number of quotients, is 1 + the decimal exponent; the scaled
  // number is the (n − count)-th quotient, X = value / 10^(n − count − 1),
  // which must lie between oneBound × 10^count and oneBound × 10^(count + 1).
  int32_t decimalExponent = static_cast<int32_t>((int64_t{binaryExponent} * 78913) >> 18);
  const uint128 lowest = static_cast<uint128>(oneBoundSignificand) * PowersOfTen[count];
  const uint128 highest = static_cast<uint128>(oneBoundSignificand) * PowersOfTen[count + 1];
  uint128 x = 0;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 3) return false;
    x = ScaledDown(significand, binaryExponent, decimalExponent - count);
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
  const uint128 drift = static_cast<uint128>(whole + 1) * static_cast<uint64_t>(quotients + 2);
  const uint128 margin = drift + (drift >> 8) + (x >> 100) + 4;
  if (margin >= One / 2) return false;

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
