#pragma once
// The integer digits of a large value without its chain of divisions by ten,
// where they can be proved equal to the chain's.
#include <cstdint>

namespace rtl {

// What the quotient chain of a value gives for its integer part: the leading
// `Count` digits (as one number, zeros in front where it has fewer digits),
// the decimal exponent of the first, and whether the next digit rounds the
// last one up.
struct LeadingDigits {
  uint64_t Digits;
  int32_t Count;
  int32_t Exponent;
  bool RoundUp;
};

// The value is significand × 2^(binaryExponent − 63), at least 2^64; the
// chain divides it by ten while it exceeds oneBound, a number below 1 given by
// its 64-bit significand (oneBound = oneBoundSignificand × 2^−64). `budget`
// (2 or more) is the number of digits wanted; at most 17 come from a value
// this large. Scaling by a power of ten from a table lands on the chain's
// quotients only up to the rounding errors the chain gathers on its way, so
// this answers only when every digit, the exponent and the rounding are the
// same for every quotient those errors allow, and returns false otherwise.
bool LargeIntegerDigits(uint64_t significand, int32_t binaryExponent, int32_t budget,
                        uint64_t oneBoundSignificand, LeadingDigits& out);

}  // namespace rtl
