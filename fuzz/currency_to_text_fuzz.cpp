// Fuzzes the Currency texts: the decimal rendering, FloatToStr, and
// FloatToStrF with the fixed and the money kind, for any stored integer,
// any number of decimals and any settings record (layout codes past the
// tables, separators of any byte, the character 0 for no grouping, a
// currency symbol of any bytes). Each text is held against a model that
// works on the stored integer with integer division alone: the dropped
// digits, removed one at a time from the last and each rounding half up,
// carry exactly when they are at least 4…45 (as many digits as are
// dropped), and the layouts are spelt out again from their descriptions.
//
// Input: the stored integer (8 bytes), the kind, the decimals (1 byte, or
// 4 more bytes when its top bits are 10), then the settings: positive and
// negative layout, thousands and decimal separator, CurrencyDecimals, and
// the rest as the currency symbol (at most 8 bytes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "currency_to_text.h"

namespace {

struct Rendering {
  bool negative;
  std::string integer;   // at least one digit
  std::string fraction;  // exactly the decimals asked for
};

uint64_t PowerOfTen(int n) {
  uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

std::string Digits(uint64_t n, size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

Rendering Render(int64_t stored, int decimals) {
  Rendering r;
  r.negative = stored < 0;
  const uint64_t magnitude = r.negative ? 0 - static_cast<uint64_t>(stored) : stored;
  if (decimals >= 4) {
    r.integer = std::to_string(magnitude / 10000);
    r.fraction = Digits(magnitude % 10000, 4) + std::string(decimals - 4, '0');
    return r;
  }
  const int dropped = 4 - decimals;
  const uint64_t unit = PowerOfTen(dropped);
  uint64_t kept = magnitude / unit;
  // 5, 45, 445, 4445: the least dropped digits that carry into the kept ones.
  const uint64_t carriesFrom = (unit / 9) * 4 + 1;
  if (magnitude % unit >= carriesFrom) ++kept;
  r.integer = std::to_string(kept / PowerOfTen(decimals));
  if (decimals > 0) r.fraction = Digits(kept % PowerOfTen(decimals), decimals);
  return r;
}

bool AllZeros(const Rendering& r) {
  return (r.integer + r.fraction).find_first_not_of('0') == std::string::npos;
}

std::string Plain(const Rendering& r, char separator) {
  std::string text = r.negative ? "-" : "";
  text += r.integer;
  if (!r.fraction.empty()) text += separator + r.fraction;
  return text;
}

std::string ModelFloatToStr(int64_t stored, char separator) {
  const uint64_t magnitude = stored < 0 ? 0 - static_cast<uint64_t>(stored) : stored;
  const int integerDigits = static_cast<int>(std::to_string(magnitude / 10000).size());
  Rendering r = Render(stored, 15 - integerDigits);
  r.fraction.erase(r.fraction.find_last_not_of('0') + 1);
  return Plain(r, separator);
}

std::string ModelFixed(int64_t stored, int32_t digits, char separator) {
  Rendering r = Render(stored, digits < 0 ? 2 : digits > 18 ? 18 : digits);
  if (AllZeros(r)) r.negative = false;
  return Plain(r, separator);
}

// The layouts by their descriptions: S the symbol, N the number.
constexpr const char* kPositive[] = {"SN", "NS", "S N", "N S"};
constexpr const char* kNegative[] = {"(SN)", "-SN",  "S-N",   "SN-",  "(NS)", "-NS",
                                     "N-S",  "NS-",  "-N S",  "-S N", "N S-", "S N-",
                                     "S -N", "N- S", "(S N)", "(N S)"};

std::string ModelMoney(int64_t stored, int32_t digits, const rtl::TFormatSettings& s) {
  Rendering r = Render(stored, digits < 0 ? s.CurrencyDecimals : digits > 18 ? 18 : digits);
  std::string number;
  for (size_t i = 0; i < r.integer.size(); ++i) {
    const size_t left = r.integer.size() - i;  // digits from here to the point
    if (i > 0 && left % 3 == 0 && s.ThousandSeparator != '\0') number += s.ThousandSeparator;
    number += r.integer[i];
  }
  if (!r.fraction.empty()) number += s.DecimalSeparator + r.fraction;
  const bool negative = r.negative && !AllZeros(r);
  const uint8_t code = negative ? s.NegCurrFormat : s.CurrencyFormat;
  if (code >= (negative ? std::size(kNegative) : std::size(kPositive))) return number;
  std::string text;
  for (const char* p = negative ? kNegative[code] : kPositive[code]; *p != '\0'; ++p) {
    if (*p == 'S') {
      text += s.CurrencyString;
    } else if (*p == 'N') {
      text += number;
    } else {
      text += *p;
    }
  }
  return text;
}

[[noreturn]] void Fail(const char* what, int64_t stored, int32_t digits, const std::string& got,
                       const std::string& want) {
  std::fprintf(stderr, "%s: stored %lld digits %d\n  got   [%s]\n  model [%s]\n", what,
               static_cast<long long>(stored), digits, got.c_str(), want.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  int64_t stored;
  std::memcpy(&stored, data, 8);
  const uint8_t kind = data[8];
  int32_t digits = static_cast<int8_t>(data[9]) % 40;
  size_t at = 10;
  if ((data[9] & 0xC0) == 0x80 && size >= at + 4) {
    std::memcpy(&digits, data + at, 4);
    at += 4;
  }
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  rtl::TFormatSettings s = rtl::InitialFormatSettings();
  const uint8_t positive = next(), negative = next();
  s.CurrencyFormat = positive & 0x80 ? positive : positive % 4;
  s.NegCurrFormat = negative & 0x80 ? negative : negative % 16;
  s.ThousandSeparator = static_cast<char>(next());
  s.DecimalSeparator = static_cast<char>(next());
  s.CurrencyDecimals = next();
  s.CurrencyString.assign(reinterpret_cast<const char*>(data) + at, std::min<size_t>(size - at, 8));

  const rtl::Currency value{stored};
  std::string got, want;
  switch (kind % 4) {
    case 0:
      if (digits >= 0 && digits <= 300) {
        got = rtl::CurrencyToDecimal(value, digits);
        want = Plain(Render(stored, digits), '.');
      }
      break;
    case 1:
      got = rtl::FloatToStr(value, s);
      want = ModelFloatToStr(stored, s.DecimalSeparator);
      break;
    case 2:
      got = rtl::FloatToStrF(value, rtl::FloatFormatKind::Fixed, 15, digits, s);
      want = ModelFixed(stored, digits, s.DecimalSeparator);
      break;
    default:
      // The formatter asks for money text with precision 9999.
      got = rtl::FloatToStrF(value, rtl::FloatFormatKind::Money, 9999, digits, s);
      want = ModelMoney(stored, digits, s);
      break;
  }
  if (got != want) Fail("text differs from the model", stored, digits, got, want);
  return 0;
}
