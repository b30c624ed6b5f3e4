#pragma once
// Currency: a signed fixed-point number with exactly four decimals, held as
// its stored 64-bit integer, the value times 10000 (12.345 is 123450). Its
// text conversions work on the exact decimal digits of that integer, so no
// binary floating point ever touches a money amount.
#include <cstdint>

namespace rtl {

struct Currency {
  int64_t Stored;
};

constexpr int64_t CurrencyScale = 10000;

constexpr Currency operator-(Currency c) {
  return Currency{-c.Stored};
}

namespace detail {

// Reads a decimal literal such as "12.345" into a stored integer; more than
// four decimals, or a value out of range, does not compile.
consteval int64_t CurrencyStoredFromLiteral(const char* text) {
  int64_t stored = 0;
  int decimals = -1;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\'') continue;
    if (*c == '.') {
      if (decimals >= 0) throw "a second decimal point";
      decimals = 0;
      continue;
    }
    if (*c < '0' || *c > '9') throw "not a decimal digit";
    if (decimals >= 4) throw "a Currency has four decimals";
    if (stored > (INT64_MAX - (*c - '0')) / 10) throw "out of the range of a Currency";
    stored = stored * 10 + (*c - '0');
    if (decimals >= 0) ++decimals;
  }
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) {
    if (stored > INT64_MAX / 10) throw "out of the range of a Currency";
    stored *= 10;
  }
  return stored;
}

}  // namespace detail

// 12.345_cur is the Currency 12.345, read from the literal's own digits.
consteval Currency operator""_cur(const char* text) {
  return Currency{detail::CurrencyStoredFromLiteral(text)};
}

}  // namespace rtl
