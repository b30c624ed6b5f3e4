#pragma once
// What each money layout code means, as its pieces: C the currency symbol, N
// the number, "-" the sign, brackets and spaces as they stand. The locale
// answers pick a code by these pieces and the money text is placed by them,
// so both read this one table.
#include <string_view>

namespace rtl {

inline constexpr std::string_view PositiveCurrencyLayouts[] = {"CN", "NC", "C N", "N C"};
inline constexpr std::string_view NegativeCurrencyLayouts[] = {
    "(CN)", "-CN",  "C-N",  "CN-",  "(NC)", "-NC",  "N-C",   "NC-",
    "-N C", "-C N", "N C-", "C N-", "C -N", "N- C", "(C N)", "(N C)",
};

}  // namespace rtl
