#pragma once
// The regional number and currency settings that the money conversions read,
// and the process-wide record that start-up fills from the user's locale.
#include <array>
#include <cstdint>
#include <string>

namespace rtl {

// Fields in the order the start-up and the conversions know them by. The
// character fields hold one 8-bit character; the character 0 in
// ThousandSeparator means no grouping.
struct TFormatSettings {
  uint8_t CurrencyFormat;  // positive money layout, 0 to 3
  uint8_t NegCurrFormat;   // negative money layout, 0 to 15
  char ThousandSeparator;
  char DecimalSeparator;
  uint8_t CurrencyDecimals;  // decimals of money text when the caller asks for none in particular
  char DateSeparator;
  char TimeSeparator;
  char ListSeparator;
  std::string CurrencyString;  // the currency symbol; may be empty
  std::string ShortDateFormat;
  std::string LongDateFormat;
  std::string TimeAMString;
  std::string TimePMString;
  std::string ShortTimeFormat;
  std::string LongTimeFormat;
  std::array<std::string, 12> ShortMonthNames;
  std::array<std::string, 12> LongMonthNames;
  std::array<std::string, 7> ShortDayNames;  // Sunday first
  std::array<std::string, 7> LongDayNames;   // Sunday first
  uint16_t TwoDigitYearCenturyWindow;
};

// The values DefaultFormatSettings holds until start-up reads the locale.
TFormatSettings InitialFormatSettings();

// Lives for the whole run; written once at start-up, read-only afterwards.
extern TFormatSettings DefaultFormatSettings;

}  // namespace rtl
