/*
 * Builds the built-in regional settings and the process-wide record that starts with them;
 * GetFormatSettings overwrites that record, and the FloatToStr and Format overloads without a
 * settings argument read it.
 */
#include "format_settings.h"

namespace rtl {

TFormatSettings InitialFormatSettings() {
  // Initializers must follow the field order of the struct; a field left out becomes zero or
  // empty.
  return TFormatSettings{
      .CurrencyFormat = 1,
      .NegCurrFormat = 5,
      .ThousandSeparator = ',',
      .DecimalSeparator = '.',
      .CurrencyDecimals = 2,
      .DateSeparator = '-',
      .TimeSeparator = ':',
      .ListSeparator = ',',
      .CurrencyString = "$",
      .ShortDateFormat = "d/m/y",
      .LongDateFormat = "dd\" \"mmmm\" \"yyyy",
      .TimeAMString = "AM",
      .TimePMString = "PM",
      .ShortTimeFormat = "hh:nn",
      .LongTimeFormat = "hh:nn:ss",
      .ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                          "Nov", "Dec"},
      .LongMonthNames = {"January", "February", "March", "April", "May", "June", "July", "August",
                         "September", "October", "November", "December"},
      .ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      .LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                       "Saturday"},
      .TwoDigitYearCenturyWindow = 50,
  };
}

// Filled by a run-time call, so static initializers in other source files cannot count on it being
// ready.
TFormatSettings DefaultFormatSettings = InitialFormatSettings();

}  // namespace rtl
