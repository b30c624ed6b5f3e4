/*
 * Fills a TFormatSettings record by asking a LocaleSource for one locale item at a time, with a
 * fallback for each item it cannot answer. InitInternational first makes the user's locale the
 * thread's, then GetFormatSettings reads that thread locale into the shared DefaultFormatSettings.
 * The overloads without a source pass UserLocale() and otherwise do the same work.
 */
#include "international.h"

namespace rtl {

namespace {

constexpr int kLocaleStrBuffer = 256;
constexpr int kLocaleCharBuffer = 4;

// A numeric field: the answer as a number, 0 when it is none; the field
// keeps its low 8 bits.
uint8_t LocaleNumberField(LocaleSource& source, LCID locale, LCTYPE type) {
  // An answer of "300" is stored as 44, and "-1" as 255.
  return static_cast<uint8_t>(
      static_cast<uint32_t>(StrToIntDef(GetLocaleStr(source, locale, type, "0"), 0)));
}

}  // namespace

int32_t StrToIntDef(std::string_view text, int32_t defaultValue) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Empty text or a lone sign has no digits, so it is not a number.
  if (i == text.size()) return defaultValue;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return defaultValue;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checked after each digit, so the 64-bit magnitude cannot overflow on long input. 2147483648
    // passes here because "-2147483648" is valid; without the minus sign the check after the loop
    // rejects it.
    if (magnitude > static_cast<int64_t>(INT32_MAX) + 1) return defaultValue;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return defaultValue;
  return static_cast<int32_t>(value);
}

std::string GetLocaleStr(LocaleSource& source, LCID locale, LCTYPE type,
                         std::string_view defaultText) {
  char buffer[kLocaleStrBuffer];
  int result = source.GetLocaleInfoA(locale, type, buffer, kLocaleStrBuffer);
  // The result counts the closing zero: "USD" gives 4, of which 3 characters are kept. A result of
  // 1 is an empty answer, which is returned as such and does not trigger the default.
  if (result < 1) return std::string(defaultText);
  return std::string(buffer, static_cast<size_t>(result - 1));
}

char GetLocaleChar(LocaleSource& source, LCID locale, LCTYPE type, char defaultChar) {
  char buffer[kLocaleCharBuffer];
  int result = source.GetLocaleInfoA(locale, type, buffer, kLocaleCharBuffer);
  if (result < 1) return defaultChar;
  return buffer[0];
}

void GetLocaleFormatSettings(LocaleSource& source, LCID locale, TFormatSettings& settings) {
  auto str = [&](LCTYPE type, std::string_view fallback) {
    return GetLocaleStr(source, locale, type, fallback);
  };
  auto chr = [&](LCTYPE type, char fallback) {
    return GetLocaleChar(source, locale, type, fallback);
  };

  // Names keep the values they have where the locale has none.
  for (int i = 0; i < 12; ++i) {
    // Adding i relies on the twelve month constants being consecutive.
    settings.ShortMonthNames[i] = str(LOCALE_SABBREVMONTHNAME1 + i, settings.ShortMonthNames[i]);
    settings.LongMonthNames[i] = str(LOCALE_SMONTHNAME1 + i, settings.LongMonthNames[i]);
  }
  // Sunday first; the locale numbers its days from Monday, Sunday being 7.
  for (int day = 0; day < 7; ++day) {
    // Sunday (day 0) takes offset 6, the seventh locale day; Monday (day 1) takes offset 0.
    const LCTYPE localeDay = day == 0 ? 6 : day - 1;
    settings.ShortDayNames[day] =
        str(LOCALE_SABBREVDAYNAME1 + localeDay, settings.ShortDayNames[day]);
    settings.LongDayNames[day] = str(LOCALE_SDAYNAME1 + localeDay, settings.LongDayNames[day]);
  }
  // From here on the fallbacks are fixed values, so whatever the record held before is lost.
  settings.DateSeparator = chr(LOCALE_SDATE, '/');
  settings.ShortDateFormat = str(LOCALE_SSHORTDATE, "m/d/yy");
  settings.LongDateFormat = str(LOCALE_SLONGDATE, "mmmm d, yyyy");
  settings.TimeSeparator = chr(LOCALE_STIME, ':');
  settings.TimeAMString = str(LOCALE_S1159, "AM");
  settings.TimePMString = str(LOCALE_S2359, "PM");
  // Only the leading-zero flag comes from the locale; the rest of both time formats is fixed.
  const std::string hour = StrToIntDef(str(LOCALE_ITLZERO, "0"), 0) != 0 ? "hh" : "h";
  settings.ShortTimeFormat = hour + ":nn";
  settings.LongTimeFormat = hour + ":nn:ss";

  settings.CurrencyString = str(LOCALE_SCURRENCY, "");
  settings.CurrencyFormat = LocaleNumberField(source, locale, LOCALE_ICURRENCY);
  settings.NegCurrFormat = LocaleNumberField(source, locale, LOCALE_INEGCURR);
  // An empty answer stores the character 0, which turns grouping off in MoneyText; the comma is
  // used only when there is no answer.
  settings.ThousandSeparator = chr(LOCALE_STHOUSAND, ',');
  settings.DecimalSeparator = chr(LOCALE_SDECIMAL, '.');
  settings.CurrencyDecimals = LocaleNumberField(source, locale, LOCALE_ICURRDIGITS);
  settings.ListSeparator = chr(LOCALE_SLIST, ',');
}

void GetFormatSettings(LocaleSource& source) {
  GetLocaleFormatSettings(source, source.GetThreadLocale(), DefaultFormatSettings);
}

void InitInternational(LocaleSource& source) {
  // Must come first, as GetFormatSettings asks the source for the thread's locale.
  source.SetThreadLocale(source.GetUserDefaultLCID());
  GetFormatSettings(source);
}

std::string GetLocaleStr(LCID locale, LCTYPE type, std::string_view defaultText) {
  return GetLocaleStr(UserLocale(), locale, type, defaultText);
}

char GetLocaleChar(LCID locale, LCTYPE type, char defaultChar) {
  return GetLocaleChar(UserLocale(), locale, type, defaultChar);
}

void GetLocaleFormatSettings(LCID locale, TFormatSettings& settings) {
  GetLocaleFormatSettings(UserLocale(), locale, settings);
}

void GetFormatSettings() {
  GetFormatSettings(UserLocale());
}

void InitInternational() {
  InitInternational(UserLocale());
}

}  // namespace rtl
