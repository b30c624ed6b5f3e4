#include "format.h"

#include "currency_to_text.h"
#include "errors/exceptions.h"

namespace rtl {

namespace {

constexpr int32_t kMoneyPrecision = 9999;  // the money kind does not read it

// One call's scan: the position in the format string, the next-argument
// position, and the current directive's index (-1 when none is written).
struct FormatScan {
  std::string_view Format;
  std::span<const FormatArg> Args;
  size_t Pos = 0;
  int64_t NextArg = 0;
  int64_t Index = -1;
};

[[noreturn]] void InvalidFormat(const FormatScan& s) {
  Raise(new EConvertError("Invalid format specifier : \"" + std::string(s.Format) + "\""));
}

[[noreturn]] void ArgumentError(const FormatScan& s) {
  Raise(new EConvertError("Invalid argument index in format \"" + std::string(s.Format) + "\""));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AtEnd(const FormatScan& s) {
  return s.Pos >= s.Format.size();
}

// The argument a directive takes: the one at the index when an index is
// set, else the next one; either way the next one is the one after it.
// Null when the list has no such element.
const FormatArg* TakeArgument(FormatScan& s, bool advanceIndex) {
  int64_t at = s.Index != -1 ? s.Index : s.NextArg;
  if (s.Index != -1 && advanceIndex) ++s.Index;
  if (at < 0 || at >= static_cast<int64_t>(s.Args.size())) return nullptr;
  s.NextArg = at + 1;
  return &s.Args[at];
}

// Reads digits, or a "*" that takes the number from the arguments. False
// when neither is there.
bool ReadNumber(FormatScan& s, int32_t& number) {
  const size_t start = s.Pos;
  while (!AtEnd(s) && IsDigit(s.Format[s.Pos])) ++s.Pos;
  if (AtEnd(s)) InvalidFormat(s);

  if (s.Format[s.Pos] == '*') {
    if (s.Pos != start) InvalidFormat(s);
    const FormatArg* arg = TakeArgument(s, true);
    if (arg == nullptr) InvalidFormat(s);
    switch (arg->Kind) {
      case FormatArgKind::Integer:
        number = arg->VInteger;
        break;
      case FormatArgKind::Int64:
        number = static_cast<int32_t>(static_cast<uint32_t>(*arg->VInt64));
        break;
      case FormatArgKind::QWord:
        number = static_cast<int32_t>(static_cast<uint32_t>(*arg->VQWord));
        break;
      default:
        InvalidFormat(s);
    }
    ++s.Pos;
    return true;
  }

  if (s.Pos == start) return false;
  int64_t value = 0;
  for (size_t i = start; i < s.Pos; ++i) {
    value = value * 10 + (s.Format[i] - '0');
    if (value > INT32_MAX) InvalidFormat(s);
  }
  number = static_cast<int32_t>(value);
  return true;
}

std::string MoneyArgument(FormatScan& s, int32_t precision, const TFormatSettings& settings) {
  const FormatArg* arg = TakeArgument(s, false);
  if (arg == nullptr) ArgumentError(s);
  if (arg->Kind == FormatArgKind::Extended) {
    return FloatToStrFIntl(arg->VExtended, FloatFormatKind::Money, kMoneyPrecision, precision,
                           FloatValueType::Extended, settings);
  }
  if (arg->Kind == FormatArgKind::Currency) {
    return FloatToStrFIntl(arg->VCurrency, FloatFormatKind::Money, kMoneyPrecision, precision,
                           FloatValueType::Currency, settings);
  }
  ArgumentError(s);
}

// Reads the directive after a "%" (the position is on its first character)
// and appends its text.
void ConvertDirective(FormatScan& s, std::string& result, const TFormatSettings& settings) {
  if (s.Format[s.Pos] == '%') {
    result += '%';
    ++s.Pos;
    return;
  }

  s.Index = -1;
  int32_t width = -1;
  int32_t precision = -1;
  int32_t pendingNumber = 0;
  bool pending;
  if (s.Format[s.Pos] == ':') {
    pending = true;
  } else {
    pending = ReadNumber(s, pendingNumber);
  }
  if (!AtEnd(s) && s.Format[s.Pos] == ':') {
    s.Index = pendingNumber;
    pending = false;
    ++s.Pos;
  }

  bool leftJustify = false;
  if (!AtEnd(s) && s.Format[s.Pos] == '-') {
    leftJustify = true;
    ++s.Pos;
  }

  // A number read before the "-" is the width: "%5-m" is "%-5m".
  if (pending) {
    width = pendingNumber;
  } else {
    int32_t number;
    if (ReadNumber(s, number)) width = number;
  }

  if (!AtEnd(s) && s.Format[s.Pos] == '.') {
    ++s.Pos;
    int32_t number;
    precision = ReadNumber(s, number) ? number : 0;
  }

  // A directive that ends before its conversion letter ("%5-"), or one with
  // a letter this formatter does not convert, is malformed.
  if (AtEnd(s)) InvalidFormat(s);
  char letter = s.Format[s.Pos];
  if (letter != 'm' && letter != 'M') InvalidFormat(s);
  ++s.Pos;

  std::string text = MoneyArgument(s, precision, settings);
  size_t fill =
      static_cast<int64_t>(text.size()) < width ? static_cast<size_t>(width) - text.size() : 0;
  if (!leftJustify) result.append(fill, ' ');
  result += text;
  if (leftJustify) result.append(fill, ' ');
}

}  // namespace

std::string Format(std::string_view format, std::span<const FormatArg> args,
                   const TFormatSettings& settings) {
  FormatScan s{.Format = format, .Args = args};
  std::string result;
  result.reserve(format.size() + 16);
  while (!AtEnd(s)) {
    size_t percent = format.find('%', s.Pos);
    if (percent == format.npos) {
      result.append(format.substr(s.Pos));
      break;
    }
    result.append(format.substr(s.Pos, percent - s.Pos));
    s.Pos = percent + 1;
    if (AtEnd(s)) break;  // a "%" at the very end is dropped
    ConvertDirective(s, result, settings);
  }
  return result;
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
  return Format(format, args, DefaultFormatSettings);
}

}  // namespace rtl
