#include "platform/posix/locale_info.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "locale/currency_layouts.h"
#include "locale/date_pictures.h"
#include "platform/posix/own_files.h"
#include "platform/posix/single_byte_answer.h"
#include "platform/posix/terminal_console.h"

namespace rtl {

namespace {

bool Defined(int convention, int highest) {
  return convention >= 0 && convention <= highest;
}

void InsertSpaceBetween(std::string& pieces, char a, char b) {
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    if ((pieces[i] == a && pieces[i + 1] == b) || (pieces[i] == b && pieces[i + 1] == a)) {
      pieces.insert(i + 1, 1, ' ');
      return;
    }
  }
}

// The pieces in the order POSIX lays them out (S is the sign): where the
// sign goes by sign_posn, where the space goes by sep_by_space.
std::string PosixMoneyPieces(int csPrecedes, int sepBySpace, int signPosn) {
  std::string pieces = csPrecedes ? "CN" : "NC";
  const size_t symbol = pieces.find('C');
  switch (signPosn) {
    case 0:
      pieces = "(" + pieces + ")";
      break;
    case 1:
      pieces.insert(0, 1, 'S');
      break;
    case 2:
      pieces += 'S';
      break;
    case 3:
      pieces.insert(symbol, 1, 'S');
      break;
    case 4:
      pieces.insert(symbol + 1, 1, 'S');
      break;
  }
  if (sepBySpace == 0) return pieces;
  if (signPosn == 0) {
    InsertSpaceBetween(pieces, 'C', 'N');
    return pieces;
  }
  const bool signBesideSymbol =
      pieces.find("SC") != pieces.npos || pieces.find("CS") != pieces.npos;
  if (sepBySpace == 1) {
    // The space parts the number from the symbol, or from the symbol and
    // sign together; the number then stands at one end.
    if (signBesideSymbol) {
      const size_t number = pieces.find('N');
      pieces.insert(number == 0 ? 1 : number, 1, ' ');
    } else {
      InsertSpaceBetween(pieces, 'C', 'N');
    }
  } else {
    // The space parts the sign from the symbol, or from the number.
    InsertSpaceBetween(pieces, 'S', signBesideSymbol ? 'C' : 'N');
  }
  return pieces;
}

template <size_t N>
int MatchLayout(const std::string_view (&layouts)[N], const std::string& pieces) {
  for (size_t code = 0; code < N; ++code) {
    if (layouts[code] == pieces) return static_cast<int>(code);
  }
  // No layout has the space just there: take the one with the same pieces in
  // the same order, with a space if the locale has one.
  auto withoutSpaces = [](std::string_view s) {
    std::string t;
    for (char c : s) {
      if (c != ' ') t += c;
    }
    return t;
  };
  const std::string order = withoutSpaces(pieces);
  const bool spaced = pieces.find(' ') != pieces.npos;
  int sameOrder = -1;
  for (size_t code = 0; code < N; ++code) {
    if (withoutSpaces(layouts[code]) != order) continue;
    if ((layouts[code].find(' ') != std::string_view::npos) == spaced)
      return static_cast<int>(code);
    if (sameOrder < 0) sameOrder = static_cast<int>(code);
  }
  return sameOrder;
}

}  // namespace

int PositiveCurrencyLayout(int csPrecedes, int sepBySpace, int signPosn) {
  if (!Defined(csPrecedes, 1) || !Defined(sepBySpace, 2)) return -1;
  if (!Defined(signPosn, 4)) signPosn = 1;
  // The positive layouts show no sign: take it out with the spaces that only
  // it needed.
  std::string pieces;
  for (char c : PosixMoneyPieces(csPrecedes, sepBySpace, signPosn)) {
    if (c == 'S' || c == '(' || c == ')') continue;
    if (c == ' ' && (pieces.empty() || pieces.back() == ' ')) continue;
    pieces += c;
  }
  if (!pieces.empty() && pieces.back() == ' ') pieces.pop_back();
  return MatchLayout(PositiveCurrencyLayouts, pieces);
}

int NegativeCurrencyLayout(int csPrecedes, int sepBySpace, int signPosn) {
  if (!Defined(csPrecedes, 1) || !Defined(sepBySpace, 2) || !Defined(signPosn, 4)) return -1;
  std::string pieces = PosixMoneyPieces(csPrecedes, sepBySpace, signPosn);
  for (char& c : pieces) {
    if (c == 'S') c = '-';
  }
  return MatchLayout(NegativeCurrencyLayouts, pieces);
}

namespace {

// What start-up needs of LC_MONETARY and LC_NUMERIC, copied out of the
// locale's conventions.
struct Conventions {
  std::string CurrencySymbol;
  std::string DecimalPoint;
  std::string ThousandsSep;
  int FracDigits;
  int PCsPrecedes, PSepBySpace, PSignPosn;
  int NCsPrecedes, NSepBySpace, NSignPosn;
};

// glibc has no localeconv_l: the conventions are read with the locale made
// the calling thread's for that moment.
Conventions ReadConventions(locale_t locale) {
  locale_t previous = uselocale(locale);
  const lconv* lc = localeconv();
  auto number = [](char c) { return c == CHAR_MAX ? -1 : static_cast<int>(c); };
  Conventions c{
      .CurrencySymbol = lc->currency_symbol,
      .DecimalPoint = lc->decimal_point,
      .ThousandsSep = lc->thousands_sep,
      .FracDigits = number(lc->frac_digits),
      .PCsPrecedes = number(lc->p_cs_precedes),
      .PSepBySpace = number(lc->p_sep_by_space),
      .PSignPosn = number(lc->p_sign_posn),
      .NCsPrecedes = number(lc->n_cs_precedes),
      .NSepBySpace = number(lc->n_sep_by_space),
      .NSignPosn = number(lc->n_sign_posn),
  };
  uselocale(previous);
  return c;
}

constexpr char kAsciiCodeset[] = "ANSI_X3.4-1968";  // ASCII, by the C library's name

// The character set the terminal shows text in, by the character type the
// locale `name` selects ("" being the environment's choice, by the same
// rule the terminal console uses). The C and POSIX character types show
// ASCII alone, and so does one that is not installed: the C library then
// keeps the C character type.
std::string TerminalCodeset(const char* name) {
  if (*name == '\0' && TerminalCharsetIsUtf8()) return "UTF-8";
  locale_t ctype = NewLocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
  if (ctype == static_cast<locale_t>(0)) return kAsciiCodeset;
  std::string codeset = nl_langinfo_l(CODESET, ctype);
  freelocale(ctype);
  return codeset;
}

// A month's name standing alone ("Январь", "styczeń"), as the locale query
// names it, not the form a date puts next to the day ("января", "stycznia"),
// which MON_1 and ABMON_1 give where a language has both. A C library
// without the standalone forms has only the one.
#ifdef ALTMON_1
constexpr nl_item kMonthName1 = ALTMON_1;
constexpr nl_item kShortMonthName1 = _NL_ABALTMON_1;
#else
constexpr nl_item kMonthName1 = MON_1;
constexpr nl_item kShortMonthName1 = ABMON_1;
#endif

std::optional<std::string> Number(int value) {
  if (value < 0) return std::nullopt;
  return std::to_string(value);
}

class PosixLocale final : public LocaleSource {
 public:
  explicit PosixLocale(const char* name) : name_(name) {
    locale_ = NewLocale(LC_ALL_MASK, "C", nullptr);
    for (int mask : {LC_NUMERIC_MASK, LC_MONETARY_MASK, LC_TIME_MASK}) {
      locale_t opened = NewLocale(mask, name, locale_);
      if (opened != nullptr) locale_ = opened;
    }
    conventions_ = ReadConventions(locale_);
  }
  ~PosixLocale() override { freelocale(locale_); }
  PosixLocale(const PosixLocale&) = delete;
  PosixLocale& operator=(const PosixLocale&) = delete;

  LCID GetUserDefaultLCID() override { return LOCALE_USER_DEFAULT; }
  void SetThreadLocale(LCID locale) override { threadLocale_ = locale; }
  LCID GetThreadLocale() override { return threadLocale_; }

  int GetLocaleInfoA(LCID locale, LCTYPE type, char* buffer, int size) override {
    if (locale != LOCALE_USER_DEFAULT || size < 0) return 0;
    std::optional<std::string> answer = Answer(type);
    if (!answer) return 0;
    if (!IsPrintableAscii(*answer)) {
      answer = SingleByteAnswer(type, std::move(*answer), Codeset(type), ShownCodeset());
      if (!answer) return 0;
    }
    const int needed = static_cast<int>(answer->size()) + 1;
    if (size == 0) return needed;
    if (needed > size) return 0;
    std::memcpy(buffer, answer->c_str(), needed);
    return needed;
  }

 private:
  std::optional<std::string> Langinfo(nl_item item) const { return nl_langinfo_l(item, locale_); }

  // The character set the answer's category was written in: the categories
  // may come from locales of different sets.
  const char* Codeset(LCTYPE type) const {
#ifdef __GLIBC__
    if (type == LOCALE_SDECIMAL || type == LOCALE_STHOUSAND) {
      return nl_langinfo_l(_NL_NUMERIC_CODESET, locale_);
    }
    if (type == LOCALE_SCURRENCY) return nl_langinfo_l(_NL_MONETARY_CODESET, locale_);
    return nl_langinfo_l(_NL_TIME_CODESET, locale_);
#else
    (void)type;
    return "UTF-8";
#endif
  }

  std::optional<std::string> Answer(LCTYPE type) const {
    const Conventions& c = conventions_;
    if (type >= LOCALE_SMONTHNAME1 && type < LOCALE_SMONTHNAME1 + 12) {
      return Langinfo(kMonthName1 + static_cast<int>(type - LOCALE_SMONTHNAME1));
    }
    if (type >= LOCALE_SABBREVMONTHNAME1 && type < LOCALE_SABBREVMONTHNAME1 + 12) {
      return Langinfo(kShortMonthName1 + static_cast<int>(type - LOCALE_SABBREVMONTHNAME1));
    }
    // The locale query's day 1 is Monday; POSIX's is Sunday.
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7) {
      return Langinfo(DAY_1 + static_cast<int>((type - LOCALE_SDAYNAME1 + 1) % 7));
    }
    if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7) {
      return Langinfo(ABDAY_1 + static_cast<int>((type - LOCALE_SABBREVDAYNAME1 + 1) % 7));
    }
    switch (type) {
      case LOCALE_S1159:
        return Langinfo(AM_STR);
      case LOCALE_S2359:
        return Langinfo(PM_STR);
      case LOCALE_SCURRENCY:
        return c.CurrencySymbol;
      case LOCALE_ICURRDIGITS:
        return Number(c.FracDigits);
      case LOCALE_ICURRENCY:
        return Number(PositiveCurrencyLayout(c.PCsPrecedes, c.PSepBySpace, c.PSignPosn));
      case LOCALE_INEGCURR:
        return Number(NegativeCurrencyLayout(c.NCsPrecedes, c.NSepBySpace, c.NSignPosn));
      case LOCALE_SDECIMAL:
        // A number always has its decimal point: an empty one (which only a
        // forced localedef lets through) is undefined, not the character 0.
        if (c.DecimalPoint.empty()) return std::nullopt;
        return c.DecimalPoint;
      case LOCALE_STHOUSAND:
        return c.ThousandsSep;
      case LOCALE_SSHORTDATE:
        return ShortDatePicture();
      case LOCALE_SDATE: {
        const std::optional<std::string> picture = ShortDatePicture();
        if (!picture) return std::nullopt;
        return ShortSeparator(DatePictureSeparator(*picture));
      }
      case LOCALE_STIME: {
        const std::optional<TimeHour> hour = Hour();
        if (!hour) return std::nullopt;
        return ShortSeparator(hour->Separator);
      }
      case LOCALE_ITLZERO: {
        const std::optional<TimeHour> hour = Hour();
        if (!hour) return std::nullopt;
        return hour->LeadingZero ? "1" : "0";
      }
      default:
        // The long date format and the list separator: POSIX has nothing
        // that reads the same way, so the start-up's fallbacks apply.
        return std::nullopt;
    }
  }

  std::optional<std::string> ShortDatePicture() const {
    const char* format = nl_langinfo_l(D_FMT, locale_);
    return DatePicture(format, format);
  }

  std::optional<TimeHour> Hour() const {
    const char* format = nl_langinfo_l(T_FMT, locale_);
    return HourOfTimeFormat(format, format, nl_langinfo_l(T_FMT_AMPM, locale_));
  }

  // A date or time separator is one to three characters long.
  std::optional<std::string> ShortSeparator(std::optional<std::string> separator) const {
    if (!separator || separator->empty()) return std::nullopt;
    const std::optional<size_t> length = CharacterCount(*separator, Codeset(LOCALE_SDATE));
    if (!length || *length > 3) return std::nullopt;
    return separator;
  }

  // The terminal's character set, learnt at the first answer that is not
  // plain ASCII: learning it loads the character type, which most runs
  // never need.
  const std::string& ShownCodeset() {
    if (!terminalCodeset_) terminalCodeset_ = TerminalCodeset(name_.c_str());
    return *terminalCodeset_;
  }

  std::string name_;
  locale_t locale_;
  Conventions conventions_;
  std::optional<std::string> terminalCodeset_;
  LCID threadLocale_ = LOCALE_USER_DEFAULT;
};

}  // namespace

std::unique_ptr<LocaleSource> OpenPosixLocale(const char* name) {
  return std::make_unique<PosixLocale>(name);
}

LocaleSource& UserLocale() {
  // Kept for the whole run, past every exit step.
  static LocaleSource& user = *OpenPosixLocale("").release();
  return user;
}

}  // namespace rtl
