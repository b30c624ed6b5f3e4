#pragma once
// Locale answers: the user's locale and the answers to the locale value types
// the regional-settings start-up asks for. The start-up reads them through
// LocaleSource, so tests can hand it any answers they like; UserLocale()
// answers from the user's locale as the platform knows it (the platform
// implements it). The names and values are those of the Windows locale API;
// where <windows.h> came first its macros stand for the LOCALE_ names.
#include <cstdint>

namespace rtl {

using LCID = uint32_t;
using LCTYPE = uint32_t;

#ifndef LOCALE_USER_DEFAULT
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
#endif

// The locale value types, by the numbers the locale query knows them by.
#ifndef LOCALE_SLIST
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
#endif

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

// The user's locale, opened on first use and kept for the run. On POSIX, as
// the environment selects it (LC_ALL, then LC_MONETARY, LC_NUMERIC, LC_TIME,
// then LANG).
LocaleSource& UserLocale();

}  // namespace rtl
