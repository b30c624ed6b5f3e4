#pragma once
// Format: copies a format string and replaces its directives by converted
// arguments. The directives are "%m" (money text of a Currency or Extended
// argument) and "%%" (a percent sign), each with an optional index ("%1:m"),
// "-" for left-justification, a width and a precision, any number written
// as "*" to take it from the arguments. A malformed directive or a missing
// argument raises EConvertError.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "currency.h"
#include "format_settings.h"

namespace rtl {

enum class FormatArgKind : uint8_t { Integer, Int64, QWord, Currency, Extended };

// One element of the argument list: a 32-bit integer by value, anything
// else by reference to the caller's value.
struct FormatArg {
  FormatArgKind Kind;
  union {
    int32_t VInteger;
    const int64_t* VInt64;
    const uint64_t* VQWord;
    const Currency* VCurrency;
    const long double* VExtended;
  };
};

inline FormatArg Arg(int32_t v) {
  FormatArg a{};
  a.Kind = FormatArgKind::Integer;
  a.VInteger = v;
  return a;
}
inline FormatArg Arg(const int64_t& v) {
  FormatArg a{};
  a.Kind = FormatArgKind::Int64;
  a.VInt64 = &v;
  return a;
}
inline FormatArg Arg(const uint64_t& v) {
  FormatArg a{};
  a.Kind = FormatArgKind::QWord;
  a.VQWord = &v;
  return a;
}
inline FormatArg Arg(const Currency& v) {
  FormatArg a{};
  a.Kind = FormatArgKind::Currency;
  a.VCurrency = &v;
  return a;
}
inline FormatArg Arg(const long double& v) {
  FormatArg a{};
  a.Kind = FormatArgKind::Extended;
  a.VExtended = &v;
  return a;
}

std::string Format(std::string_view format, std::span<const FormatArg> args);
std::string Format(std::string_view format, std::span<const FormatArg> args,
                   const TFormatSettings& settings);

inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}
inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args,
                          const TFormatSettings& settings) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()), settings);
}

}  // namespace rtl
