#include "currency_to_text.h"

#include <string_view>

#include "locale/currency_layouts.h"
#include "real_to_text.h"

namespace rtl {

namespace {

constexpr int32_t kMaxFixedDecimals = 18;
constexpr int32_t kGeneralDigits = 15;
constexpr int kStoredDecimals = 4;
constexpr int kMaxStoredDigits = 19;  // 9223372036854775808, the most negative value's magnitude

// A rendering split into its pieces, so each text can place its own
// separators: sign, integer digits (at least one), decimal digits.
struct DecimalParts {
  bool Negative = false;
  std::string Integer;
  std::string Fraction;
};

bool AllZeros(std::string_view digits) {
  return digits.find_first_not_of('0') == digits.npos;
}

// A negative amount whose digits are all zeros shows as a positive zero.
void DropSignOfZero(DecimalParts& parts) {
  if (AllZeros(parts.Integer) && AllZeros(parts.Fraction)) parts.Negative = false;
}

// Unsigned negation: the most negative value's magnitude fits.
uint64_t StoredMagnitude(Currency value) {
  return value.Stored < 0 ? 0 - static_cast<uint64_t>(value.Stored)
                          : static_cast<uint64_t>(value.Stored);
}

DecimalParts RenderDecimal(Currency value, int32_t decimals) {
  DecimalParts parts;
  parts.Negative = value.Stored < 0;
  uint64_t magnitude = StoredMagnitude(value);

  char digits[kMaxStoredDigits + 1];
  int count = 0;
  do {
    digits[kMaxStoredDigits - ++count] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count < kStoredDecimals + 1) digits[kMaxStoredDigits - ++count] = '0';
  const char* first = digits + kMaxStoredDigits - count;
  const int integerCount = count - kStoredDecimals;

  if (decimals >= kStoredDecimals) {
    parts.Integer.assign(first, integerCount);
    parts.Fraction.reserve(decimals);
    parts.Fraction.assign(first + integerCount, kStoredDecimals);
    parts.Fraction.append(decimals - kStoredDecimals, '0');
    return parts;
  }

  // Drop the last 4 - decimals digits one at a time, each removal rounding
  // half up: of 4 then 5, the 5 carries into the 4, which then carries too.
  const int kept = count - (kStoredDecimals - decimals);
  int carry = 0;
  for (int i = count - 1; i >= kept; --i) carry = first[i] - '0' + carry >= 5 ? 1 : 0;
  std::string keptDigits(first, kept);
  for (int i = kept - 1; i >= 0 && carry != 0; --i) {
    if (keptDigits[i] == '9') {
      keptDigits[i] = '0';
    } else {
      ++keptDigits[i];
      carry = 0;
    }
  }
  if (carry != 0) keptDigits.insert(keptDigits.begin(), '1');
  const size_t integerDigits = keptDigits.size() - decimals;
  parts.Integer = keptDigits.substr(0, integerDigits);
  parts.Fraction = keptDigits.substr(integerDigits);
  return parts;
}

// The number of integer digits of the unrounded value; 1 below one.
int IntegerDigitCount(Currency value) {
  uint64_t integer = StoredMagnitude(value) / CurrencyScale;
  int n = 1;
  while (integer >= 10) {
    integer /= 10;
    ++n;
  }
  return n;
}

std::string JoinPlain(const DecimalParts& parts, char decimalSeparator) {
  std::string text;
  text.reserve(parts.Integer.size() + parts.Fraction.size() + 2);
  if (parts.Negative) text += '-';
  text += parts.Integer;
  if (!parts.Fraction.empty()) {
    text += decimalSeparator;
    text += parts.Fraction;
  }
  return text;
}

std::string GeneralText(Currency value, int32_t precision, const TFormatSettings& settings) {
  if (precision < 1 || precision > kGeneralDigits) precision = kGeneralDigits;
  int32_t decimals = precision - IntegerDigitCount(value);
  DecimalParts parts = RenderDecimal(value, decimals < 0 ? 0 : decimals);
  parts.Fraction.erase(parts.Fraction.find_last_not_of('0') + 1);
  return JoinPlain(parts, settings.DecimalSeparator);
}

std::string FixedText(DecimalParts parts, const TFormatSettings& settings) {
  DropSignOfZero(parts);
  return JoinPlain(parts, settings.DecimalSeparator);
}

std::string MoneyText(DecimalParts parts, const TFormatSettings& settings) {
  std::string number;
  const size_t integerCount = parts.Integer.size();
  number.reserve(integerCount + integerCount / 3 + parts.Fraction.size() + 1);
  for (size_t i = 0; i < integerCount; ++i) {
    if (i > 0 && (integerCount - i) % 3 == 0 && settings.ThousandSeparator != '\0') {
      number += settings.ThousandSeparator;
    }
    number += parts.Integer[i];
  }
  if (!parts.Fraction.empty()) {
    number += settings.DecimalSeparator;
    number += parts.Fraction;
  }

  // A negative amount that shows as zero is shown as a positive zero; with
  // no decimals too, so no "-0" or "($0)" ever appears.
  DropSignOfZero(parts);

  std::string_view layout;
  if (parts.Negative) {
    if (settings.NegCurrFormat >= std::size(NegativeCurrencyLayouts)) return number;
    layout = NegativeCurrencyLayouts[settings.NegCurrFormat];
  } else {
    if (settings.CurrencyFormat >= std::size(PositiveCurrencyLayouts)) return number;
    layout = PositiveCurrencyLayouts[settings.CurrencyFormat];
  }
  std::string text;
  text.reserve(number.size() + settings.CurrencyString.size() + layout.size());
  for (char piece : layout) {
    if (piece == 'C') {
      text += settings.CurrencyString;
    } else if (piece == 'N') {
      text += number;
    } else {
      text += piece;
    }
  }
  return text;
}

int32_t MoneyDecimals(int32_t digits, const TFormatSettings& settings) {
  if (digits < 0) return settings.CurrencyDecimals;
  return digits > kMaxFixedDecimals ? kMaxFixedDecimals : digits;
}

int32_t FixedDecimals(int32_t digits) {
  if (digits < 0) return 2;
  return digits > kMaxFixedDecimals ? kMaxFixedDecimals : digits;
}

// An Extended's digits come from the fixed layout of the real-number field
// text. False, with `text` left as it came, when that text is not plain
// digits: the infinities, not-a-number, and values too large for the fixed
// layout, which it writes in the scientific one.
bool ExtendedParts(long double value, int32_t decimals, DecimalParts& parts, std::string& text) {
  text = RealToFieldText(0, decimals, value, RealExtended);
  text.erase(0, text.find_first_not_of(' '));
  std::string_view rest = text;
  parts.Negative = !rest.empty() && rest[0] == '-';
  if (parts.Negative) rest.remove_prefix(1);
  const size_t point = rest.find('.');
  parts.Integer = rest.substr(0, point);
  parts.Fraction = point == rest.npos ? std::string() : std::string(rest.substr(point + 1));
  auto digitsOnly = [](std::string_view s) { return s.find_first_not_of("0123456789") == s.npos; };
  return !parts.Integer.empty() && digitsOnly(parts.Integer) && digitsOnly(parts.Fraction) &&
         (point == rest.npos || !parts.Fraction.empty());
}

std::string ExtendedText(long double value, FloatFormatKind kind, int32_t digits,
                         const TFormatSettings& settings) {
  const bool money = kind == FloatFormatKind::Money;
  DecimalParts parts;
  std::string text;
  if (!ExtendedParts(value, money ? MoneyDecimals(digits, settings) : FixedDecimals(digits), parts,
                     text)) {
    return text;
  }
  return money ? MoneyText(std::move(parts), settings) : FixedText(std::move(parts), settings);
}

}  // namespace

std::string CurrencyToDecimal(Currency value, int32_t decimals) {
  return JoinPlain(RenderDecimal(value, decimals < 0 ? 0 : decimals), '.');
}

std::string FloatToStrFIntl(const void* value, FloatFormatKind kind, int32_t precision,
                            int32_t digits, FloatValueType type, const TFormatSettings& settings) {
  if (type == FloatValueType::Extended) {
    return ExtendedText(*static_cast<const long double*>(value), kind, digits, settings);
  }
  const Currency& c = *static_cast<const Currency*>(value);
  switch (kind) {
    case FloatFormatKind::General:
      return GeneralText(c, precision, settings);
    case FloatFormatKind::Fixed:
      return FixedText(RenderDecimal(c, FixedDecimals(digits)), settings);
    case FloatFormatKind::Money:
      return MoneyText(RenderDecimal(c, MoneyDecimals(digits, settings)), settings);
  }
  return {};
}

std::string FloatToStr(Currency value, const TFormatSettings& settings) {
  return FloatToStrFIntl(&value, FloatFormatKind::General, kGeneralDigits, 0,
                         FloatValueType::Currency, settings);
}

std::string FloatToStr(Currency value) {
  return FloatToStr(value, DefaultFormatSettings);
}

std::string FloatToStrF(Currency value, FloatFormatKind kind, int32_t precision, int32_t digits,
                        const TFormatSettings& settings) {
  return FloatToStrFIntl(&value, kind, precision, digits, FloatValueType::Currency, settings);
}

}  // namespace rtl
