// Powers of ten as 128-bit figures with a binary scale, built by the
// compiler: exact up to 10^32, then products truncated to 128 bits.
#include "powers_of_ten.h"

#include <array>

namespace rtl {

namespace {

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

// 10^-k = Fine[k % 32] × Coarse[k / 32] and 10^k = FineUp[k % 32] ×
// CoarseUp[k / 32]; enough rows for the whole extended range. Every stored
// figure is rounded down by less than 2^-110 of itself.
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

constexpr std::array<Scaled, FineStep + 1> MakeFineUp() {
  std::array<Scaled, FineStep + 1> rows{};
  uint128 power = 1;  // exact: 10^32 has 107 bits
  for (int i = 0; i <= FineStep; ++i) {
    int shift = 127;  // and one more for each place f is moved up
    uint128 f = power;
    while ((f & TopBit) == 0) {
      f <<= 1;
      ++shift;
    }
    rows[i] = {f, shift - 127};
    power *= 10;
  }
  return rows;
}
constexpr auto FineUp = MakeFineUp();

constexpr std::array<Scaled, CoarseRows> MakeCoarseUp() {
  std::array<Scaled, CoarseRows> rows{};
  rows[0] = {TopBit, 127};
  for (int i = 1; i < CoarseRows; ++i) rows[i] = Times(rows[i - 1], FineUp[FineStep]);
  return rows;
}
constexpr auto CoarseUp = MakeCoarseUp();

Scaled TenToThe(int32_t k) {
  const bool up = k >= 0;
  const int32_t m = up ? k : -k;
  const Scaled& fine = up ? FineUp[m % FineStep] : Fine[m % FineStep];
  const Scaled& coarse = up ? CoarseUp[m / FineStep] : Coarse[m / FineStep];
  return m % FineStep == 0 ? coarse : Times(fine, coarse);
}

}  // namespace

uint128 ScaledByPowerOfTen(uint64_t significand, int32_t binaryExponent, int32_t k,
                           int32_t fractionBits) {
  if (k <= -FineStep * CoarseRows || k >= FineStep * CoarseRows) return 0;
  const Scaled power = TenToThe(k);
  // significand × F as three 64-bit limbs (the lowest is cut off by every
  // shift that is taken), then shifted to the fraction bits:
  // value × 10^k × 2^b = significand × F × 2^(binaryExponent − 63 − Shift + b).
  const uint128 low = static_cast<uint128>(significand) * static_cast<uint64_t>(power.F);
  const uint128 high = static_cast<uint128>(significand) * static_cast<uint64_t>(power.F >> 64);
  const uint128 middle = (low >> 64) + static_cast<uint64_t>(high);
  const uint64_t limb1 = static_cast<uint64_t>(middle);
  const uint64_t limb2 = static_cast<uint64_t>(high >> 64) + static_cast<uint64_t>(middle >> 64);
  const int32_t shift = power.Shift + 63 - binaryExponent - fractionBits;
  if (shift < 64 || shift >= 128) return 0;
  const uint128 top = (static_cast<uint128>(limb2) << 64) | limb1;
  return top >> (shift - 64);
}

}  // namespace rtl
