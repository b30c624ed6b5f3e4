// The conversion of a real value into field text as it stood before its
// work was trimmed, kept unchanged as the reference that the differential test
// holds the conversion to. All arithmetic is done in
// long double, the x87 80-bit extended format: every sum, product and
// quotient is rounded to extended before it is used or compared, which is
// what the digit and rounding rules below are tuned for.
#include <cmath>
#include <cstring>
#include <limits>

#include "reference_real_to_text.h"

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "the conversion needs the 80-bit extended format with a 64-bit significand");

namespace rtl::reference {

namespace {

struct RealKindRow {
  int32_t MaxLength;       // the width when none is given; full precision from here up
  int32_t MinLength;       // the narrowest field the scientific layout is given
  int32_t ExpLength;       // "E", the exponent's sign and its zero-filled digits
  long double Correction;  // nudges a value up past its rounding bound
};

// Comp is widened from a 64-bit integer and shares the double's correction.
constexpr RealKindRow RealKindRows[] = {
    {16, 8, 4, 1.1920928955e-07L},   // single
    {22, 9, 5, 2.2204460493e-16L},   // double
    {25, 10, 6, 1.0842021725e-19L},  // Extended
    {25, 10, 6, 1.0842021725e-19L},  // 3
    {23, 10, 6, 2.2204460493e-16L},  // Comp
    {25, 10, 0, 1.0842021725e-19L},  // 5
    {25, 10, 6, 1.0842021725e-19L},  // 6
};

constexpr int MaxTextLength = 255;
constexpr int SignSlot = 1;
constexpr int CarrySlot = 2;
// The largest exponent that the fixed layout still writes out in full.
constexpr int32_t MaxFixedExponent = 35;
// The integer part keeps only its most significant quotients.
constexpr int StoredQuotients = 18;

// int(x): truncation toward zero. From 2^63 up every extended value is a
// whole number; below it, adding and taking away 2^63 rounds to a whole
// number under the round-to-nearest control, and one step back where that
// went up makes it a truncation. Both steps are exact, and they spare the two
// control-word loads around a truncating instruction in every digit.
long double Int(long double x) {
  constexpr long double wholeFrom = 0x1p63L;
  const long double m = x < 0 ? -x : x;
  if (!(m < wholeFrom)) return x;
  long double t = (m + wholeFrom) - wholeFrom;
  if (t > m) t = t - 1;
  return x < 0 ? -t : t;
}

// frac(x), exact.
long double Frac(long double x) {
  return x - Int(x);
}

// A digit value from 0 to 10 as an integer; it is already whole, so the
// conversion under the current rounding control is exact.
int DigitOf(long double x) {
  return static_cast<int>(std::lrint(Int(x)));
}

// The working text, length-prefixed and addressed from 1 like the positions
// the digit rules talk about.
struct FieldText {
  int Length = 0;
  char Chars[MaxTextLength + 1] = {};

  char& operator[](int position) { return Chars[position]; }

  void Append(char c) {
    if (Length < MaxTextLength) Chars[++Length] = c;
  }
  void Append(const char* text) {
    while (*text != '\0') Append(*text++);
  }
  void AppendRepeated(char c, int count) {
    for (int i = 0; i < count; ++i) Append(c);
  }
  void Insert(int position, char c) {
    if (Length >= MaxTextLength) return;
    if (position > Length) return Append(c);
    // Kept as the former conversion had it; the length is never negative here.
    std::memmove(
        Chars + position + 1, Chars + position,
        static_cast<size_t>(Length - position + 1));  // NOLINT(bugprone-misplaced-widening-cast)
    Chars[position] = c;
    ++Length;
  }
  void Delete(int position) {
    std::memmove(Chars + position, Chars + position + 1, static_cast<size_t>(Length - position));
    --Length;
  }
};

// The state that the digit steps share: the remaining digit budget, the
// decimal exponent of the first digit, and the position of the last digit.
struct DigitState {
  FieldText Text;
  int32_t Budget = 0;
  int32_t Exponent = 0;
  int Last = CarrySlot;
};

// Adds one at `position` and carries leftwards through nines; the carry slot,
// which holds "0" while digits are being written, takes the last carry.
void RoundStr(FieldText& text, int position) {
  for (; position >= CarrySlot; --position) {
    if (text[position] != '9') {
      ++text[position];
      return;
    }
    text[position] = '0';
  }
}

void PutDigit(DigitState& s, int digit) {
  ++s.Last;
  if (digit == 10) {
    s.Text[s.Last] = '0';
    RoundStr(s.Text, s.Last - 1);
  } else {
    s.Text[s.Last] = static_cast<char>('0' + digit);
  }
  s.Text.Length = s.Last;
}

// Digits of the integer part of `q` (not negative), most significant first,
// from the successive quotients by 10. Digits past the budget are not
// written: the next one alone decides whether the last written rounds up.
void GetIntPart(DigitState& s, long double q, long double oneBound) {
  long double quotients[StoredQuotients];
  int count = 0;
  while (q > oneBound) {
    quotients[count % StoredQuotients] = q;
    ++count;
    q = q / 10;
  }
  if (count == 0) return;
  auto quotient = [&](int j) { return quotients[(j - 1) % StoredQuotients]; };

  s.Exponent = count - 1;
  const int usable = count > StoredQuotients ? StoredQuotients - 1 : count;
  long double h = 0;
  int j = count;
  while (s.Budget > 0 && count - j < usable) {
    PutDigit(s, DigitOf(quotient(j) - h));
    --s.Budget;
    h = Int(quotient(j)) * 10;
    --j;
  }
  if (j >= 1) {  // stopped before the units digit
    s.Budget = -1;
    if (Int(quotient(j) - h) >= 5) RoundStr(s.Text, s.Last);
  }
}

// Biased exponent and significand as they sit in the 80-bit pattern.
struct ExtendedBits {
  uint64_t Significand;
  uint16_t Exponent;
  bool Negative;
};

ExtendedBits BitsOf(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  ExtendedBits bits;
  std::memcpy(&bits.Significand, bytes, 8);
  uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  bits.Exponent = top & 0x7FFF;
  bits.Negative = (top & 0x8000) != 0;
  return bits;
}

constexpr uint64_t IntegerBit = uint64_t{1} << 63;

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

// The digits of `a` (not negative) with the carry slot in front, and their
// exponent. `decimals` is negative for the scientific layout.
void MakeDigits(DigitState& s, long double a, int32_t decimals, int kindCode,
                const RealKindRow& row) {
  const long double correction = row.Correction;
  const long double oneBound = 1.0L - correction;
  const long double tenthBound = 0.1L - correction;

  s.Text.Append(" 0");
  s.Last = CarrySlot;
  s.Exponent = 0;

  GetIntPart(s, a, oneBound);
  if (a > oneBound) a = Frac(a);
  if (decimals >= 0 && s.Budget > decimals) s.Budget = decimals;

  if (s.Last == CarrySlot && a != 0) {
    // Leading zeros after the point use up decimals in the fixed layout only.
    while (a < tenthBound) {
      a = a * 10;
      --s.Exponent;
      if (decimals >= 0) --s.Budget;
    }
    --s.Exponent;
  }

  if (s.Budget >= 0) {
    long double power = 1;
    for (int32_t i = 0; i < s.Budget; ++i) power = power * 10;
    const long double half = 0.5L / power;
    if (kindCode != RealSingle) a = a + a * correction;
    if (a >= half) a = a + half;
    if (Int(a) == 1) {
      RoundStr(s.Text, s.Last);
      a = Frac(a);
    }
    for (int32_t i = 0; i < s.Budget; ++i) {
      a = Frac(a) * 10;
      PutDigit(s, DigitOf(a));
    }
  }

  s.Text.Length = s.Last;
  if (s.Text[CarrySlot] == '0') {
    s.Text.Delete(CarrySlot);
  } else {
    ++s.Exponent;
  }
}

void AppendExponent(FieldText& text, int32_t exponent, int32_t expLength) {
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

// The fixed layout from the sign slot and the digits at 2..Length.
FieldText FixedLayout(const FieldText& digits, bool negative, int32_t exponent, int32_t decimals) {
  const int digitCount = digits.Length - 1;
  auto digitAt = [&](int i) { return i < digitCount ? digits.Chars[2 + i] : '0'; };
  FieldText text;
  if (negative) text.Append('-');
  int next = 0;  // the next digit not yet placed
  int leadingZeros = 0;
  if (exponent >= 0) {
    for (; next <= exponent; ++next) text.Append(digitAt(next));
  } else {
    text.Append('0');
    leadingZeros = -exponent - 1;
  }
  if (decimals == 0) return text;
  text.Append('.');
  for (int32_t i = 0; i < decimals; ++i) {
    if (leadingZeros > 0) {
      text.Append('0');
      --leadingZeros;
    } else {
      text.Append(digitAt(next++));
    }
  }
  return text;
}

}  // namespace

std::string RealToFieldText(int32_t width, int32_t decimals, long double value, TReal_Type kind) {
  const int kindCode = kind <= RealKind6 ? kind : RealExtended;
  const RealKindRow& row = RealKindRows[kindCode];
  int32_t w = width == NoWidth ? row.MaxLength : width;

  FieldText text;
  const ExtendedBits bits = BitsOf(value);
  if (const char* special = SpecialText(bits)) {
    text.Append(special);
  } else {
    DigitState s;
    s.Budget = row.MaxLength - row.ExpLength - 2;
    int32_t d = decimals > s.Budget ? s.Budget : decimals;
    if (d < 0) {
      if (0 <= w && w < row.MinLength) w = row.MinLength;
      if (0 < w && w < row.MaxLength) s.Budget = w - row.ExpLength - 2;
    }
    MakeDigits(s, std::fabs(value), d, kindCode, row);
    if (bits.Negative) s.Text[SignSlot] = '-';

    if (d < 0 || s.Exponent > MaxFixedExponent) {
      text = s.Text;
      text.Insert(CarrySlot + 1, '.');
      AppendExponent(text, s.Exponent, row.ExpLength);
    } else {
      text = FixedLayout(s.Text, bits.Negative, s.Exponent, d);
    }
  }

  const int field = w < MaxTextLength ? w : MaxTextLength;
  std::string result;
  if (text.Length < field) result.assign(static_cast<size_t>(field - text.Length), ' ');
  result.append(text.Chars + 1, static_cast<size_t>(text.Length));
  return result;
}

}  // namespace rtl::reference
