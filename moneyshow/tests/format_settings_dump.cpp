// Runs the regional-settings start-up under the environment's locale and
// prints every field it filled, one "name=value" line each, bytes outside
// printable ASCII (and the backslash) as \xNN: what scripts/locale-audit
// holds against each locale's own values.
#include <cstdio>
#include <string>
#include <string_view>

#include "format_settings.h"
#include "international.h"

using namespace rtl;

namespace {

void PrintText(const char* name, std::string_view value) {
  std::printf("%s=", name);
  for (char c : value) {
    // Plain char may be signed: without the cast a byte such as 0xE4 would be negative and print
    // as \xffffffe4.
    const auto byte = static_cast<unsigned char>(c);
    // Escaping the backslash keeps a literal \x41 apart from an escape, and an escaped newline
    // cannot split a value over two lines.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      std::putchar(byte);
    } else {
      std::printf("\\x%02x", byte);
    }
  }
  std::putchar('\n');
}

void PrintNames(const char* kind, const std::string* names, int count) {
  for (int i = 0; i < count; ++i) {
    // The numbers start at 0 like the arrays, so LongDay0 is Sunday. The temporary string holding
    // the name lives until PrintText returns.
    PrintText((kind + std::to_string(i)).c_str(), names[i]);
  }
}

}  // namespace

int main() {
  // Must run first: it fills the global settings that s refers to.
  InitInternational();
  const TFormatSettings& s = DefaultFormatSettings;
  PrintText("CurrencyString", s.CurrencyString);
  std::printf("CurrencyFormat=%d\nNegCurrFormat=%d\nCurrencyDecimals=%d\n", s.CurrencyFormat,
              s.NegCurrFormat, s.CurrencyDecimals);
  // The separators are single characters, not strings. A view of length 1 shows even a separator
  // of 0, as \x00, rather than an empty value.
  PrintText("ThousandSeparator", std::string_view(&s.ThousandSeparator, 1));
  PrintText("DecimalSeparator", std::string_view(&s.DecimalSeparator, 1));
  PrintText("DateSeparator", std::string_view(&s.DateSeparator, 1));
  PrintText("TimeSeparator", std::string_view(&s.TimeSeparator, 1));
  PrintText("ListSeparator", std::string_view(&s.ListSeparator, 1));
  PrintText("ShortDateFormat", s.ShortDateFormat);
  PrintText("LongDateFormat", s.LongDateFormat);
  PrintText("ShortTimeFormat", s.ShortTimeFormat);
  PrintText("LongTimeFormat", s.LongTimeFormat);
  PrintText("AM", s.TimeAMString);
  PrintText("PM", s.TimePMString);
  PrintNames("ShortMonth", s.ShortMonthNames.data(), 12);
  PrintNames("LongMonth", s.LongMonthNames.data(), 12);
  PrintNames("ShortDay", s.ShortDayNames.data(), 7);
  PrintNames("LongDay", s.LongDayNames.data(), 7);
}
