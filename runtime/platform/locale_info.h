#pragma once
// Locale answers: the user's locale and the answers to the locale value types
// the regional-settings start-up asks for. The start-up reads them through
// LocaleSource, so tests can hand it any answers they like; UserLocale()
// answers from the user's POSIX locale.
#include <cstdint>
#include <memory>

namespace rtl {

using LCID = uint32_t;
using LCTYPE = uint32_t;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

// The locale value types, by the numbers the locale query knows them by.
constexpr LCTYPE LOCALE_SLIST = 0x0C;
constexpr LCTYPE LOCALE_SDECIMAL = 0x0E;
constexpr LCTYPE LOCALE_STHOUSAND = 0x0F;
constexpr LCTYPE LOCALE_SCURRENCY = 0x14;
constexpr LCTYPE LOCALE_ICURRDIGITS = 0x19;
constexpr LCTYPE LOCALE_ICURRENCY = 0x1B;
constexpr LCTYPE LOCALE_INEGCURR = 0x1C;
constexpr LCTYPE LOCALE_SDATE = 0x1D;
constexpr LCTYPE LOCALE_STIME = 0x1E;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x1F;
constexpr LCTYPE LOCALE_SLONGDATE = 0x20;
constexpr LCTYPE LOCALE_ITLZERO = 0x25;
constexpr LCTYPE LOCALE_S1159 = 0x28;
constexpr LCTYPE LOCALE_S2359 = 0x29;
constexpr LCTYPE LOCALE_SDAYNAME1 = 0x2A;        // Monday; SDAYNAME7 is Sunday
constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x31;  // Monday; SABBREVDAYNAME7 is Sunday
constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x38;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x44;

constexpr LCTYPE LOCALE_SDAYNAME7 = LOCALE_SDAYNAME1 + 6;
constexpr LCTYPE LOCALE_SABBREVDAYNAME7 = LOCALE_SABBREVDAYNAME1 + 6;

class LocaleSource {
 public:
  virtual ~LocaleSource() = default;

  virtual LCID GetUserDefaultLCID() = 0;
  virtual void SetThreadLocale(LCID locale) = 0;
  virtual LCID GetThreadLocale() = 0;

  // Writes the answer and a terminating zero into `buffer` and returns the
  // count of both. Returns 0 when the query fails, also when the answer and
  // its zero do not fit in `size` bytes. With `size` 0 nothing is written
  // and the count the answer would need is returned.
  virtual int GetLocaleInfoA(LCID locale, LCTYPE type, char* buffer, int size) = 0;
};

// The user's locale as the environment selects it (LC_ALL, then LC_MONETARY,
// LC_NUMERIC, LC_TIME, then LANG), opened on first use and kept for the run.
LocaleSource& UserLocale();

// A POSIX locale by name, each category as `name` selects it: "" is the
// environment's choice. A category whose locale is not installed answers as
// the C locale does.
std::unique_ptr<LocaleSource> OpenPosixLocale(const char* name);

// The money layout codes for a locale's conventions: the positive layout
// (0 to 3) from cs_precedes and sep_by_space (sign_posn tells where a space
// that only the sign needed went), and the negative
// layout (0 to 15) that puts the same pieces in the same order. -1 when a
// convention is undefined or out of its range.
int PositiveCurrencyLayout(int csPrecedes, int sepBySpace, int signPosn);
int NegativeCurrencyLayout(int csPrecedes, int sepBySpace, int signPosn);

}  // namespace rtl
