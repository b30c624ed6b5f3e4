// Fuzzes the real-number field conversion with any width, decimals, 80-bit
// pattern and kind code. The conversion runs under the programs' own
// floating-point control (invalid operation, zero divide and overflow
// unmasked), so an operation on a NaN or an overflow is a crash here. Each
// text is checked against its layout and read back against the value.
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "real_to_text.h"

namespace {

struct Row {
  int32_t MaxLength, MinLength, ExpLength;
  long double Correction;
};
// The kind table as a reader of the texts sees it; codes past 6 are Extended.
const Row Rows[] = {
    {16, 8, 4, 1.1920928955e-07L},  {22, 9, 5, 2.2204460493e-16L},  {25, 10, 6, 1.0842021725e-19L},
    {25, 10, 6, 1.0842021725e-19L}, {23, 10, 6, 2.2204460493e-16L}, {25, 10, 0, 1.0842021725e-19L},
    {25, 10, 6, 1.0842021725e-19L},
};

constexpr uint16_t ProgramControlWord = 0x1332;
constexpr uint32_t ProgramMxcsr = 0x1900;

std::string ConvertUnderProgramControl(int32_t width, int32_t decimals, long double value,
                                       rtl::TReal_Type kind) {
  uint16_t savedControl;
  asm volatile("fnstcw %0" : "=m"(savedControl));
  const uint32_t savedMxcsr = _mm_getcsr();
  // Pending flags would trap at once once unmasked.
  asm volatile("fnclex");
  asm volatile("fldcw %0" : : "m"(ProgramControlWord));
  _mm_setcsr(ProgramMxcsr);
  std::string text = rtl::RealToFieldText(width, decimals, value, kind);
  asm volatile("fwait");  // an unmasked exception still pending shows here
  asm volatile("fnclex");
  asm volatile("fldcw %0" : : "m"(savedControl));
  _mm_setcsr(savedMxcsr);
  return text;
}

[[noreturn]] void Fail(const char* what, const std::string& text, int32_t width, int32_t decimals,
                       long double value, int kind) {
  std::fprintf(stderr, "%s: width %d decimals %d value %La kind %d text [%s]\n", what, width,
               decimals, value, kind, text.c_str());
  std::abort();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 19) return 0;
  int32_t width, decimals;
  std::memcpy(&width, data, 4);
  std::memcpy(&decimals, data + 4, 4);
  long double value = 0;
  std::memcpy(&value, data + 8, 10);
  const int kind = data[18];
  // Half the inputs take a small width and decimals, where the layouts differ.
  if (size > 19 && (data[19] & 1)) {
    width = static_cast<int8_t>(width) % 40;
    decimals = static_cast<int8_t>(decimals) % 30;
    if (data[19] & 2) width = rtl::NoWidth;
  }

  const std::string text =
      ConvertUnderProgramControl(width, decimals, value, static_cast<rtl::TReal_Type>(kind));
#define CHECK(cond) \
  if (!(cond)) Fail("failed: " #cond, text, width, decimals, value, kind)

  CHECK(text.size() <= 255);

  uint16_t top;
  std::memcpy(&top, data + 16, 2);
  const bool negative = (top & 0x8000) != 0;
  // Not a number to compute with: the all-ones exponent, and the unnormals.
  uint64_t significand;
  std::memcpy(&significand, data + 8, 8);
  const uint16_t biased = top & 0x7FFF;
  const bool integerBit = (significand >> 63) != 0;
  const bool special = biased == 0x7FFF || (biased != 0 && !integerBit);

  const Row& row = Rows[kind <= 6 ? kind : 2];
  const int32_t budget = row.MaxLength - row.ExpLength - 2;
  const int32_t d = decimals > budget ? budget : decimals;
  int32_t w = width == rtl::NoWidth ? row.MaxLength : width;
  int32_t digitsWanted = budget;
  if (d < 0 && !special) {
    if (0 <= w && w < row.MinLength) w = row.MinLength;
    if (0 < w && w < row.MaxLength) digitsWanted = w - row.ExpLength - 2;
  }
  const size_t field = w <= 0 ? 0 : (w < 255 ? static_cast<size_t>(w) : 255);
  CHECK(text.size() >= field);

  size_t start = text.find_first_not_of(' ');
  CHECK(start != std::string::npos);
  const std::string body = text.substr(start);
  // Blanks beyond the sign slot come only from the field width.
  CHECK(start <= 1 || text.size() == field);

  CHECK(special == (body == "Nan" || body == "+Inf" || body == "-Inf"));
  if (special) {
    const bool infinity = biased == 0x7FFF && (significand << 1) == 0;
    CHECK(body == (infinity ? (negative ? "-Inf" : "+Inf") : "Nan"));
    return 0;
  }
  CHECK((body[0] == '-') == negative);

  // Shape: digits, an optional point and digits, an optional exponent.
  size_t i = negative ? 1 : 0;
  size_t intDigits = 0, fracDigits = 0, expDigits = 0;
  while (i < body.size() && IsDigit(body[i])) ++i, ++intDigits;
  bool point = i < body.size() && body[i] == '.';
  if (point) {
    ++i;
    while (i < body.size() && IsDigit(body[i])) ++i, ++fracDigits;
  }
  const bool scientific = i < body.size() && body[i] == 'E';
  int32_t exponent = 0;
  if (scientific) {
    ++i;
    CHECK(i < body.size() && (body[i] == '+' || body[i] == '-'));
    ++i;
    while (i < body.size() && IsDigit(body[i])) ++i, ++expDigits;
    exponent = static_cast<int32_t>(std::strtol(body.c_str() + body.find('E') + 1, nullptr, 10));
    size_t needed = 1;
    for (int32_t e = exponent < 0 ? -exponent : exponent; e >= 10; e /= 10) ++needed;
    const size_t fill = row.ExpLength > 2 ? static_cast<size_t>(row.ExpLength - 2) : 0;
    CHECK(expDigits == (needed > fill ? needed : fill));
  }
  CHECK(i == body.size());
  CHECK(intDigits >= 1);

  const long double magnitude = std::fabs(value);
  // How far the nudge and the chains of divisions or multiplications by 10
  // may move a value, relative to it.
  const long double steps = std::fabs(std::log10(magnitude > 0 ? magnitude : 1)) + 40;
  const long double drift = 4 * row.Correction + steps * 0x1p-62L;
  if (scientific) {
    CHECK(negative || start >= 1);  // the sign slot stays
    CHECK(d < 0 || exponent > 35);
    CHECK(intDigits == 1 && point);
    // A carry adds a digit; the integer part gives at most 17.
    const int32_t shown = static_cast<int32_t>(1 + fracDigits);
    const int32_t least = d < 0 ? (digitsWanted < 17 ? digitsWanted : 17) : 2;
    CHECK(shown >= least && shown <= digitsWanted + 1);
    // The mantissa against the value scaled by 10^-E, in two steps so that
    // neither power leaves the range.
    const long double m = std::fabs(std::strtold(body.substr(0, body.find('E')).c_str(), nullptr));
    const long double scaled =
        magnitude * std::pow(10.0L, static_cast<long double>(-(exponent / 2))) *
        std::pow(10.0L, static_cast<long double>(-(exponent - exponent / 2)));
    const long double unit = std::pow(10.0L, -static_cast<long double>(fracDigits));
    CHECK(std::fabs(m - scaled) <= unit + scaled * drift);
  } else {
    CHECK(d >= 0);
    CHECK(intDigits <= 36);
    CHECK(point == (d > 0));
    CHECK(static_cast<int32_t>(fracDigits) == d);
    // Within a unit of the last decimal; past the digit budget (and past 17
    // integer digits) only zeros.
    const long double parsed = std::fabs(std::strtold(body.c_str(), nullptr));
    const long double unit = std::pow(10.0L, static_cast<long double>(-d));
    const int32_t significant = budget < 17 ? budget : 17;
    const long double beyondBudget =
        magnitude * std::pow(10.0L, static_cast<long double>(1 - significant));
    CHECK(std::fabs(parsed - magnitude) <= unit + beyondBudget + magnitude * drift);
  }
  return 0;
}
