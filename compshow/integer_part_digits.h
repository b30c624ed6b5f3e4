#pragma once
// The integer digits of a value without its chain of divisions by ten, where
// they can be proved equal to the chain's.
#include <cstdint>

namespace rtl {

// What the quotient chain of a value gives for its integer part: the leading
// `Count` digits (as one number, zeros in front where it has fewer digits),
// the decimal exponent of the first, whether quotients were left over (the
// budget ran out before the units digit), and if so whether the next digit
// rounds the last one up.
struct LeadingDigits {
  uint64_t Digits;
  int32_t Count;
  int32_t Exponent;
  bool Cut;
  bool RoundUp;
};

// The value is significand × 2^(binaryExponent − 63), at least 2^59; the
// chain divides it by ten while it exceeds oneBound, a number below 1 given by
// its 64-bit significand (oneBound = oneBoundSignificand × 2^−64). `budget`
// (2 or more) is the number of digits wanted; at most 17 come from a value
// of more than 18 digits. Only values whose digits run past the budget are
// taken. Scaling by a power of ten from a table lands on the chain's
// quotients only up to the rounding errors the chain gathers on its way, so
// this answers only when every digit, the exponent and the rounding are the
// same for every quotient those errors allow, and returns false otherwise.
bool LargeIntegerDigits(uint64_t significand, int32_t binaryExponent, int32_t budget,
                        uint64_t oneBoundSignificand, LeadingDigits& out);

// The same for a value of at least 1 and below 2^59, which is itself the
// first quotient: the chain then takes no more than 18 quotients, and a
// whole value's are all exact or within a unit of the last place in
// the value's own scale of the next whole number.
bool ModerateIntegerDigits(uint64_t significand, int32_t binaryExponent, int32_t budget,
                           uint64_t oneBoundSignificand, LeadingDigits& out);

}  // namespace rtl
