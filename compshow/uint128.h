#pragma once
// Unsigned 128-bit figures for the real-number conversions. 64-bit targets
// have the compiler's own type; 32-bit ones (the 32-bit Windows programs)
// have none, so there the same operators work on two 64-bit halves.
#include <compare>
#include <cstdint>

namespace rtl {

struct UInt128 {
  uint64_t Low = 0;
  uint64_t High = 0;

  constexpr UInt128() = default;
  // Widening, implicit as the built-in type's is.
  constexpr UInt128(uint64_t low) : Low(low) {}  // NOLINT(google-explicit-constructor)
  static constexpr UInt128 FromHalves(uint64_t high, uint64_t low) {
    UInt128 x(low);
    x.High = high;
    return x;
  }

  constexpr explicit operator uint64_t() const { return Low; }
  constexpr explicit operator bool() const { return (Low | High) != 0; }

  friend constexpr bool operator==(const UInt128&, const UInt128&) = default;
  friend constexpr std::strong_ordering operator<=>(const UInt128& a, const UInt128& b) {
    if (a.High != b.High) return a.High <=> b.High;
    return a.Low <=> b.Low;
  }

  friend constexpr UInt128 operator+(const UInt128& a, const UInt128& b) {
    const uint64_t low = a.Low + b.Low;
    return FromHalves(a.High + b.High + (low < a.Low ? 1 : 0), low);
  }
  friend constexpr UInt128 operator-(const UInt128& a, const UInt128& b) {
    return FromHalves(a.High - b.High - (a.Low < b.Low ? 1 : 0), a.Low - b.Low);
  }
  friend constexpr UInt128 operator*(const UInt128& a, const UInt128& b) {
    UInt128 product = FullProduct(a.Low, b.Low);
    product.High += a.Low * b.High + a.High * b.Low;
    return product;
  }
  friend constexpr UInt128 operator/(const UInt128& a, const UInt128& b) {
    if (a.High == 0 && b.High == 0) return UInt128(a.Low / b.Low);
    // Long division, a bit at a time: only the constants and a few slow
    // paths divide figures this wide.
    UInt128 quotient;
    UInt128 rest;
    for (int bit = 127; bit >= 0; --bit) {
      rest = (rest << 1) | ((a >> bit).Low & 1);
      if (rest >= b) {
        rest = rest - b;
        quotient = quotient | (UInt128(1) << bit);
      }
    }
    return quotient;
  }
  friend constexpr UInt128 operator&(const UInt128& a, const UInt128& b) {
    return FromHalves(a.High & b.High, a.Low & b.Low);
  }
  friend constexpr UInt128 operator|(const UInt128& a, const UInt128& b) {
    return FromHalves(a.High | b.High, a.Low | b.Low);
  }
  // Shifts by 0 to 127 places.
  friend constexpr UInt128 operator<<(const UInt128& a, int n) {
    if (n == 0) return a;
    if (n >= 64) return FromHalves(a.Low << (n - 64), 0);
    return FromHalves((a.High << n) | (a.Low >> (64 - n)), a.Low << n);
  }
  friend constexpr UInt128 operator>>(const UInt128& a, int n) {
    if (n == 0) return a;
    if (n >= 64) return UInt128(a.High >> (n - 64));
    return FromHalves(a.High >> n, (a.Low >> n) | (a.High << (64 - n)));
  }

  constexpr UInt128& operator+=(const UInt128& b) { return *this = *this + b; }
  constexpr UInt128& operator*=(const UInt128& b) { return *this = *this * b; }
  constexpr UInt128& operator<<=(int n) { return *this = *this << n; }
  constexpr UInt128& operator>>=(int n) { return *this = *this >> n; }
  constexpr UInt128& operator++() { return *this = *this + 1; }

  // a × b in full, from 32-bit pieces.
  static constexpr UInt128 FullProduct(uint64_t a, uint64_t b) {
    constexpr uint64_t Mask = 0xFFFFFFFF;
    const uint64_t lowLow = (a & Mask) * (b & Mask);
    const uint64_t lowHigh = (a & Mask) * (b >> 32);
    const uint64_t highLow = (a >> 32) * (b & Mask);
    const uint64_t highHigh = (a >> 32) * (b >> 32);
    const uint64_t middle = (lowLow >> 32) + (lowHigh & Mask) + (highLow & Mask);
    return FromHalves(highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                      (middle << 32) | (lowLow & Mask));
  }
};

#if defined(__SIZEOF_INT128__)
using uint128 = unsigned __int128;
#else
using uint128 = UInt128;
#endif

}  // namespace rtl
