#pragma once
// POSIX locales as locale answers, and the mapping of POSIX money
// conventions onto the money layout codes.
#include <memory>

#include "locale/locale_answers.h"

namespace rtl {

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
