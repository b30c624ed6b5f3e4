// The conversion of a real value into field text. All arithmetic is done in
// long double, the x87 80-bit extended format: every sum, product and
// quotient is rounded to extended before it is used or compared, which is
// what the digit and rounding rules below are tuned for.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "chain_rounding_bound.h"
#include "exact_value.h"
#include "integer_part_digits.h"
#include "powers_of_ten.h"
#include "quotient_chain.h"
#include "real_to_text.h"
#include "tenth_scaling.h"
#include "uint128.h"

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "the conversion needs the 80-bit extended format with a 64-bit significand");

namespace rtl {

namespace {

struct RealKindRow {
  int32_t MaxLength;       // the width when none is given; full precision from here up
  int32_t MinLength;       // the narrowest field the scientific layout is given
  int32_t ExpLength;       // "E", the exponent's sign and its zero-filled digits
  long double Correction;  // nudges a value up past its rounding bound
  // The bounds 1 − correction and 0.1 − correction, rounded to extended as
  // the processor rounds them; the compiler's figures are those. Read from
  // the table, not computed, their bits need no trip through a store.
  long double OneBound;
  long double TenthBound;
};

constexpr RealKindRow Row(int32_t maxLength, int32_t minLength, int32_t expLength,
                          long double correction) {
  return {maxLength, minLength, expLength, correction, 1.0L - correction, 0.1L - correction};
}

// Comp is widened from a 64-bit integer and shares the double's correction.
constexpr RealKindRow RealKindRows[] = {
    Row(16, 8, 4, 1.1920928955e-07L),   // single
    Row(22, 9, 5, 2.2204460493e-16L),   // double
    Row(25, 10, 6, 1.0842021725e-19L),  // Extended
    Row(25, 10, 6, 1.0842021725e-19L),  // 3
    Row(23, 10, 6, 2.2204460493e-16L),  // Comp
    Row(25, 10, 0, 1.0842021725e-19L),  // 5
    Row(25, 10, 6, 1.0842021725e-19L),  // 6
};

constexpr int MaxTextLength = MaxFieldLength;
constexpr int SignSlot = 1;
constexpr int CarrySlot = 2;
// The largest exponent that the fixed layout still writes out in full.
constexpr int32_t MaxFixedExponent = 35;

// Exact powers of ten for the rounding term: every one up to 10^27 has a
// significand that fits 64 bits, so each equals the product of that many
// multiplications by 10.
constexpr long double ExactPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                            1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                            1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                            1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The rounding terms R = 0.5 / 10^P, rounded as the processor rounds the
// quotient; the compiler's figures are those.
constexpr auto HalfUnits = [] {
  std::array<long double, std::size(ExactPowersOfTen)> halves{};
  for (size_t p = 0; p < halves.size(); ++p) halves[p] = 0.5L / ExactPowersOfTen[p];
  return halves;
}();

// The digits with the sign and carry slots in front, addressed from 1 like
// the positions the digit rules talk about.
struct DigitText {
  char Chars[MaxTextLength + 1];
  char& operator[](int position) { return Chars[position]; }
};

// The state that the digit steps share: the remaining digit budget, the
// decimal exponent of the first digit, and the position of the last digit.
struct DigitState {
  DigitText Text;
  int32_t Budget = 0;
  int32_t Exponent = 0;
  int Last = CarrySlot;
};

// Adds one at `position` and carries leftwards through nines; the carry slot,
// which holds "0" while digits are being written, takes the last carry.
void RoundStr(DigitText& text, int position) {
  for (; position >= CarrySlot; --position) {
    if (text[position] != '9') {
      ++text[position];
      return;
    }
    text[position] = '0';
  }
}

void PutDigit(DigitState& s, int64_t digit) {
  ++s.Last;
  if (digit == 10) {
    s.Text[s.Last] = '0';
    RoundStr(s.Text, s.Last - 1);
  } else {
    s.Text[s.Last] = static_cast<char>('0' + digit);
  }
}

// Biased exponent and significand as they sit in the 80-bit pattern.
struct ExtendedBits {
  uint64_t Significand;
  uint16_t Exponent;
  bool Negative;
};

// Read from the value's own memory: a copy through a register would be one
// 10-byte store read back in other widths, which the processor cannot forward.
ExtendedBits BitsOf(const long double& value) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
  ExtendedBits bits;
  std::memcpy(&bits.Significand, bytes, 8);
  uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  bits.Exponent = top & 0x7FFF;
  bits.Negative = (top & 0x8000) != 0;
  return bits;
}

constexpr int32_t ExponentBias = 16383;
constexpr uint64_t IntegerBit = uint64_t{1} << 63;

// The digit steps work on values as F × 2^Scale (exact_value.h) with integer
// operations that give the same bits as the x87 instructions: a truncation is
// a mask, and a product by ten is rounded to 64 significant bits, to nearest
// with ties to even.
using rtl::ExactOf;

ExactValue ExactOf(const ExtendedBits& bits) {
  // A denormal (and a pseudo-denormal) has the scale of the smallest normal.
  const int32_t biased = bits.Exponent == 0 ? 1 : bits.Exponent;
  return {bits.Significand, biased - ExponentBias - 63};
}

// Zero as an ExactValue that the digit steps take as it is.
constexpr ExactValue Zero = {0, -64};

// frac(x) of a normal x, exact, normal or zero.
ExactValue FractionOf(ExactValue x) {
  if (x.Scale >= 0) return Zero;
  if (x.Scale <= -64) return x;
  return Normalized({x.F & ((uint64_t{1} << -x.Scale) - 1), x.Scale});
}

// The whole part of a value below 2^63, which has a negative scale whenever
// it has any bits below the point.
uint64_t WholeOf(ExactValue x) {
  if (x.Scale >= 0) return x.Scale >= 64 ? 0 : x.F << x.Scale;
  return x.Scale <= -64 ? 0 : x.F >> -x.Scale;
}

bool IsWhole(ExactValue x) {
  if (x.Scale >= 0) return true;
  return x.Scale <= -64 ? x.F == 0 : (x.F & ((uint64_t{1} << -x.Scale) - 1)) == 0;
}

// frac(x) × 10, rounded as the processor rounds it. x is below 16, so its
// scale is at most −60 and the fraction is all of F's bits below the point.
ExactValue TenTimesFraction(ExactValue x) {
  const uint64_t fraction = x.Scale <= -64 ? x.F : x.F & ((uint64_t{1} << -x.Scale) - 1);
  // Exact while it fits 64 bits: from a scale of 2^-60 up that is every
  // step, so most digits take this way, whose product is two additions.
  constexpr uint64_t MostTimesTen = UINT64_MAX / 10;
  if (fraction <= MostTimesTen) return {fraction * 10, x.Scale};
  const uint128 product = static_cast<uint128>(fraction) * 10;
  const uint64_t high = static_cast<uint64_t>(product >> 64);
  // 65 to 68 bits: drop the lowest ones, to nearest, ties to even.
  const int dropped = static_cast<int>(std::bit_width(high));
  uint128 kept = product >> dropped;
  const uint64_t rest = static_cast<uint64_t>(product) & ((uint64_t{1} << dropped) - 1);
  const uint64_t half = uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  if ((kept >> 64) != 0) return {IntegerBit, x.Scale + dropped + 1};
  return {static_cast<uint64_t>(kept), x.Scale + dropped};
}

// int(q − h) for a quotient q below 2^63 and h, ten times the whole part of
// the next quotient. q lies within a few units of its last place of h or
// above it, and below 2h, so the difference is exact and its truncation
// follows from q's whole part.
[[gnu::always_inline]] inline int64_t DigitOfQuotient(ExactValue q, uint64_t h) {
  const uint64_t whole = WholeOf(q);
  if (whole >= h) return static_cast<int64_t>(whole - h);
  return static_cast<int64_t>(whole + (IsWhole(q) ? 0 : 1)) - static_cast<int64_t>(h);
}

// The digits that the chain of quotients gives, taken from the value's own
// digits or from one scaling where that is proved to give the same; false
// where it is not.
bool ScaledIntPart(DigitState& s, const ExtendedBits& bits, uint64_t bound) {
  const int32_t binaryExponent = bits.Exponent - ExponentBias;
  LeadingDigits lead;
  if (binaryExponent < 59) {
    if (!ModerateIntegerDigits(bits.Significand, binaryExponent, s.Budget, bound, lead)) {
      return false;
    }
  } else if (!LargeIntegerDigits(bits.Significand, binaryExponent, s.Budget, bound, lead)) {
    return false;
  }
  s.Exponent = lead.Exponent;
  s.Last += lead.Count;
  uint64_t digits = lead.Digits;
  for (int position = s.Last; position > s.Last - lead.Count; --position) {
    s.Text[position] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  if (lead.Cut) {
    s.Budget = -1;
    if (lead.RoundUp) RoundStr(s.Text, s.Last);
  } else {
    s.Budget -= lead.Count;
  }
  return true;
}

ExactValue ExactOf(Quotient q) {
  return {q.M, q.E - 63};
}

// Digits of the integer part of `a` (not negative), most significant first,
// from the successive quotients by 10. Digits past the budget are not
// written: the next one alone decides whether the last written rounds up.
// `bits` are those of the value, `bound` the significand of oneBound, a
// figure in [1/2, 1).
void GetIntPart(DigitState& s, const ExtendedBits& bits, uint64_t bound) {
  if (bits.Exponent >= ExponentBias && ScaledIntPart(s, bits, bound)) return;
  // The chain of divisions by ten, while the quotient exceeds oneBound,
  // taken on the significands.
  Quotient quotients[StoredQuotients];
  const int count =
      QuotientChain({bits.Significand, bits.Exponent - ExponentBias}, bound, quotients);
  if (count == 0) return;

  s.Exponent = count - 1;
  const int usable = count > StoredQuotients ? StoredQuotients - 1 : count;
  uint64_t h = 0;
  int j = count;
  int slot = (count - 1) % StoredQuotients;  // where quotient j is kept
  auto next = [&] {
    --j;
    slot = slot == 0 ? StoredQuotients - 1 : slot - 1;
  };
  // The digits in a local run, as the text's own counters would be read
  // back from memory after every store into it.
  int last = s.Last;
  int32_t budget = s.Budget;
  while (budget > 0 && count - j < usable) {
    const ExactValue q = ExactOf(quotients[slot]);
    const int64_t digit = DigitOfQuotient(q, h);
    ++last;
    if (digit == 10) {
      s.Text[last] = '0';
      RoundStr(s.Text, last - 1);
    } else {
      s.Text[last] = static_cast<char>('0' + digit);
    }
    --budget;
    h = WholeOf(q) * 10;
    next();
  }
  s.Last = last;
  s.Budget = budget;
  if (j >= 1) {  // stopped before the units digit
    s.Budget = -1;
    if (DigitOfQuotient(ExactOf(quotients[slot]), h) >= 5) RoundStr(s.Text, s.Last);
  }
}

// "+Inf", "-Inf" or "Nan" for a pattern that is not a number to compute with;
// null for a finite value. Besides the all-ones exponent this takes in the
// unnormals (a non-zero exponent with the integer bit clear): the processor
// refuses them as operands, and arithmetic on one would raise an invalid
// operation.
const char* SpecialText(const ExtendedBits& bits) {
  if (bits.Exponent == 0x7FFF) {
    if ((bits.Significand & ~IntegerBit) != 0) return "Nan";
    return bits.Negative ? "-Inf" : "+Inf";
  }
  if (bits.Exponent != 0 && (bits.Significand & IntegerBit) == 0) return "Nan";
  return nullptr;
}

// The budget's digits of `a`, a fraction, after the nudge and the rounding
// term; a carry out of them goes to the digit before, or the carry slot.
// `a` is normal or zero.
void FractionDigits(DigitState& s, ExactValue a, int kindCode, const RealKindRow& row) {
  if (a.F != 0) {
    const ExactValue half = ExactOf(HalfUnits[s.Budget]);
    if (kindCode != RealSingle) a = SumOf(a, ProductOf(a, ExactOf(row.Correction)));
    if (NotBelow(a, half)) a = SumOf(a, half);
  }
  ExactValue x = a.F == 0 ? Zero : a;
  if (WholeOf(x) == 1) RoundStr(s.Text, s.Last);
  for (int32_t i = 0; i < s.Budget; ++i) {
    x = TenTimesFraction(x);
    PutDigit(s, static_cast<int64_t>(WholeOf(x)));
  }
}

// Below this a value is scaled towards a tenth in one step where that is
// certain; above it the chain of multiplications is as quick.
constexpr long double FarBelowATenth = 1e-30L;

// Two values more than 1.1 units of the last of `digits` digits apart (up to
// 17, where the few rounded products that start the digits move them by
// hundredths of a unit at most) have different digits. The difference is
// `units` × 2^scale, and 2^-scale at most 2^80.
constexpr int32_t MostResolvedDigits = 17;

bool DigitsApart(uint128 units, int32_t scale, int32_t digits) {
  if (digits > MostResolvedDigits || scale > 0 || scale < -80) return false;
  return units * PowersOfTen[digits] * 10 > static_cast<uint128>(11) << -scale;
}

// Where the chain takes so many steps that the range of its possible ends is
// certain to hold values of different `digits` digits, the range is not
// worth computing: it spans at least twice the chain's rounding bound times
// 2^-64 of a chain ending at a tenth, 0.1 × 2^-63 × bound / 256, more than
// bound / 2^75; and the value 2^e takes at least (−e − 1) × log10(2) − 1
// steps.
bool RangeTooWide(int32_t binaryExponent, int32_t digits) {
  const int32_t steps = static_cast<int32_t>((int64_t{-binaryExponent - 1} * 78913) >> 18) - 2;
  if (steps <= 0) return false;
  return DigitsApart(ChainRoundingBound(steps), -75, digits);
}

// Whether the ends of a range (normal, High at most a binade above Low) lie
// too far apart for the digits asked for.
bool EndsApart(const TenthRange& range, int32_t digits) {
  const int32_t apart = range.High.Scale - range.Low.Scale;
  if (apart < 0 || apart > 1) return true;
  const uint128 width = (static_cast<uint128>(range.High.F) << apart) - range.Low.F;
  return DigitsApart(width, range.Low.Scale, digits);
}

// `digits` is the number asked for in the scientific layout, where leading
// zeros take none of them; negative for the fixed layout.
bool ScaledTenthRange(const ExtendedBits& bits, const long double& tenthBound, int32_t digits,
                      TenthRange& range) {
  const ExtendedBits bound = BitsOf(tenthBound);
  if (bits.Exponent == 0) return false;  // a denormal's steps round coarser
  if (digits >= 0 && RangeTooWide(bits.Exponent - ExponentBias, digits)) return false;
  return ScaleToTenthRange(bits.Significand, bits.Exponent - ExponentBias, bound.Significand,
                           bound.Exponent - ExponentBias, range);
}

// The digits are a non-decreasing function of the value they come from:
// every step (the nudge, the rounding term, each product by ten) rounds
// monotonically, and a digit is the whole part of a value below ten. So
// where the least and the greatest value the chain can end with give the
// same digits, so does the value it ends with. False where they differ.
bool FractionDigitsOfRange(DigitState& s, const TenthRange& range, int kindCode,
                           const RealKindRow& row) {
  if (EndsApart(range, s.Budget)) return false;
  DigitState low, high;
  for (DigitState* trial : {&low, &high}) {
    trial->Text[CarrySlot] = s.Text[CarrySlot];
    trial->Last = s.Last;
    trial->Budget = s.Budget;
  }
  FractionDigits(low, range.Low, kindCode, row);
  FractionDigits(high, range.High, kindCode, row);
  const size_t written = static_cast<size_t>(low.Last) - CarrySlot + 1;
  if (std::memcmp(low.Text.Chars + CarrySlot, high.Text.Chars + CarrySlot, written) != 0) {
    return false;
  }
  std::memcpy(s.Text.Chars + CarrySlot, low.Text.Chars + CarrySlot, written);
  s.Last = low.Last;
  return true;
}

// Where the digits start: at the carry slot when a carry reached it, which
// then counts as one more order of magnitude.
int FirstDigit(DigitState& s) {
  if (s.Text[CarrySlot] == '0') return CarrySlot + 1;
  ++s.Exponent;
  return CarrySlot;
}

// The digits of the value whose bits (its sign aside) are `bits`, with the
// carry slot in front, and their exponent. `decimals` is negative for the
// scientific layout. Afterwards the digits stand at 2..Last, the carry slot's
// "1" included when a carry reached it, or at 3..Last.
int MakeDigits(DigitState& s, const ExtendedBits& bits, int32_t decimals, int kindCode,
               const RealKindRow& row) {
  s.Text[SignSlot] = ' ';
  s.Text[CarrySlot] = '0';
  s.Last = CarrySlot;
  s.Exponent = 0;

  const ExactValue oneBound = ExactOf(row.OneBound);
  GetIntPart(s, bits, oneBound.F);
  // Digits of the integer part that used up the budget leave the fraction
  // nothing to do.
  if (s.Budget < 0 && s.Last > CarrySlot) return FirstDigit(s);
  ExactValue a = Normalized(ExactOf(bits));
  if (a.F != 0 && !NotBelow(oneBound, a)) a = FractionOf(a);
  if (decimals >= 0 && s.Budget > decimals) s.Budget = decimals;

  if (s.Last == CarrySlot && a.F != 0) {
    // Leading zeros after the point use up decimals in the fixed layout only.
    TenthRange range;
    if (!NotBelow(a, ExactOf(FarBelowATenth)) &&
        ScaledTenthRange(bits, row.TenthBound, decimals < 0 ? s.Budget : -1, range)) {
      s.Exponent -= range.Steps + 1;
      if (decimals >= 0) s.Budget -= range.Steps;
      if (s.Budget < 0 || FractionDigitsOfRange(s, range, kindCode, row)) {
        return FirstDigit(s);
      }
      // Too near a rounding bound: the chain decides.
      s.Exponent += range.Steps + 1;
      if (decimals >= 0) s.Budget += range.Steps;
    }
    int32_t zeros = 0;
    a = ScaleToTenth(a, ExactOf(row.TenthBound), zeros);
    s.Exponent -= zeros + 1;
    if (decimals >= 0) s.Budget -= zeros;
  }

  if (s.Budget >= 0) FractionDigits(s, a, kindCode, row);
  return FirstDigit(s);
}

// Appends to a text of at most 255 characters; what does not fit is dropped.
struct OutText {
  char* Chars;
  int Length = 0;

  void Append(char c) {
    if (Length < MaxTextLength) Chars[Length++] = c;
  }
  void Append(const char* from, int count) {
    const int kept = count < MaxTextLength - Length ? count : MaxTextLength - Length;
    if (kept <= 0) return;
    std::memcpy(Chars + Length, from, static_cast<size_t>(kept));
    Length += kept;
  }
  void AppendRepeated(char c, int count) {
    const int kept = count < MaxTextLength - Length ? count : MaxTextLength - Length;
    if (kept <= 0) return;
    std::memset(Chars + Length, c, static_cast<size_t>(kept));
    Length += kept;
  }
};

void AppendExponent(OutText& text, int32_t exponent, int32_t expLength) {
  text.Append('E');
  text.Append(exponent < 0 ? '-' : '+');
  char digits[12];
  int count = 0;
  uint32_t magnitude = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  text.AppendRepeated('0', expLength - 2 - count);
  while (count > 0) text.Append(digits[--count]);
}

// The scientific layout: the sign slot, the first digit, the point, the rest
// and the exponent.
void ScientificLayout(OutText& text, const DigitText& digits, int first, int last, int32_t exponent,
                      int32_t expLength) {
  text.Append(digits.Chars[SignSlot]);
  text.Append(digits.Chars[first]);
  text.Append('.');
  text.Append(digits.Chars + first + 1, last - first);
  AppendExponent(text, exponent, expLength);
}

// The fixed layout from the digits at first..last.
void FixedLayout(OutText& text, const DigitText& digits, int first, int last, bool negative,
                 int32_t exponent, int32_t decimals) {
  const int digitCount = last - first + 1;
  auto digitAt = [&](int i) { return i < digitCount ? digits.Chars[first + i] : '0'; };
  if (negative) text.Append('-');
  int next = 0;  // the next digit not yet placed
  int leadingZeros = 0;
  if (exponent >= 0) {
    for (; next <= exponent; ++next) text.Append(digitAt(next));
  } else {
    text.Append('0');
    leadingZeros = -exponent - 1;
  }
  if (decimals == 0) return;
  text.Append('.');
  for (int32_t i = 0; i < decimals; ++i) {
    if (leadingZeros > 0) {
      text.Append('0');
      --leadingZeros;
    } else {
      text.Append(digitAt(next++));
    }
  }
}

}  // namespace

int RealToFieldChars(char (&field)[MaxFieldLength], int32_t width, int32_t decimals,
                     long double value, TReal_Type kind) {
  const int kindCode = kind <= RealKind6 ? kind : RealExtended;
  const RealKindRow& row = RealKindRows[kindCode];
  int32_t w = width == NoWidth ? row.MaxLength : width;

  char body[MaxTextLength];
  OutText text{body};
  const ExtendedBits bits = BitsOf(value);
  if (const char* special = SpecialText(bits)) {
    text.Append(special, static_cast<int>(std::strlen(special)));
  } else {
    DigitState s;
    s.Budget = row.MaxLength - row.ExpLength - 2;
    int32_t d = decimals > s.Budget ? s.Budget : decimals;
    if (d < 0) {
      if (0 <= w && w < row.MinLength) w = row.MinLength;
      if (0 < w && w < row.MaxLength) s.Budget = w - row.ExpLength - 2;
    }
    const int first = MakeDigits(s, bits, d, kindCode, row);
    if (bits.Negative) s.Text[SignSlot] = '-';

    if (d < 0 || s.Exponent > MaxFixedExponent) {
      ScientificLayout(text, s.Text, first, s.Last, s.Exponent, row.ExpLength);
    } else {
      FixedLayout(text, s.Text, first, s.Last, bits.Negative, s.Exponent, d);
    }
  }

  const int fieldLength = w < MaxTextLength ? w : MaxTextLength;
  const int blanks = text.Length < fieldLength ? fieldLength - text.Length : 0;
  std::memset(field, ' ', static_cast<size_t>(blanks));
  std::memcpy(field + blanks, body, static_cast<size_t>(text.Length));
  return blanks + text.Length;
}

std::string RealToFieldText(int32_t width, int32_t decimals, long double value, TReal_Type kind) {
  char field[MaxFieldLength];
  const int length = RealToFieldChars(field, width, decimals, value, kind);
  return std::string(field, static_cast<size_t>(length));
}

}  // namespace rtl
