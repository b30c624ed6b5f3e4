#include "platform/posix/posix_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <iconv.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "currency_layouts.h"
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

// The ASCII stand-ins for the few characters locales use as separators
// that their character set writes in several bytes.
struct StandIn {
  char32_t Character;
  std::string_view Ascii;
};
constexpr StandIn kStandIns[] = {
    {U'\u00A0', " "},  // no-break space
    {U'\u202F', " "},  // narrow no-break space
    {U'\u2019', "'"},  // right single quotation mark
};

// `bytes` from the character set `from` into `to`; nothing when they are not
// whole characters of `from`, `to` cannot write every one of them, or either
// set is unknown.
std::optional<std::string> Convert(std::string_view bytes, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Eight bytes out for every byte in, and eight for the shift back to the
  // initial state, are more than any of these conversions needs.
  std::string converted(bytes.size() * 8 + 8, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* out = converted.data();
  size_t outLeft = converted.size();
  const size_t failed = static_cast<size_t>(-1);
  const bool whole = iconv(cd, &in, &inLeft, &out, &outLeft) != failed &&
                     iconv(cd, nullptr, nullptr, &out, &outLeft) != failed && inLeft == 0;
  iconv_close(cd);
  if (!whole) return std::nullopt;
  converted.resize(converted.size() - outLeft);
  return converted;
}

// The characters of `bytes` in the character set `codeset`; nothing when
// they are not whole characters of it, or the set is unknown.
std::optional<std::u32string> Decode(std::string_view bytes, const char* codeset) {
  std::optional<std::string> wide = Convert(bytes, "UTF-32BE", codeset);
  if (!wide) return std::nullopt;
  std::u32string text;
  for (size_t i = 0; i + 4 <= wide->size(); i += 4) {
    const auto byte = [&](size_t k) {
      return static_cast<char32_t>(static_cast<unsigned char>((*wide)[i + k]));
    };
    text += static_cast<char32_t>(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
  }
  return text;
}

// `text` in the character set `codeset`; nothing when the set cannot write
// every character of it, or is unknown.
std::optional<std::string> Encode(const std::u32string& text, const char* codeset) {
  std::string wide;
  for (char32_t c : text) {
    for (int shift = 24; shift >= 0; shift -= 8) wide += static_cast<char>(c >> shift & 0xFF);
  }
  return Convert(wide, codeset, "UTF-32BE");
}

bool IsPrintableAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The control characters (Cc), the format characters (Cf: invisible ones
// that join, part or reorder what stands around them, the bidirectional
// overrides and isolates among them; as of Unicode 15.0), and the line and
// paragraph separators. Text holding one can change what the terminal
// does, or make what it shows read differently from what it is.
struct CharacterRange {
  char32_t First;
  char32_t Last;
};
constexpr CharacterRange kNotText[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool IsNotText(char32_t c) {
  return std::any_of(std::begin(kNotText), std::end(kNotText),
                     [c](CharacterRange r) { return c >= r.First && c <= r.Last; });
}

bool IsSeparator(LCTYPE type) {
  return type == LOCALE_SDECIMAL || type == LOCALE_STHOUSAND || type == LOCALE_SLIST ||
         type == LOCALE_SDATE || type == LOCALE_STIME;
}

// Answers are single-byte text in the character set the user's terminal
// shows, which need not be the one each category was written in
// (LC_MONETARY=ru_RU.KOI8-R with a UTF-8 LANG): an answer that needs it is
// carried over into the terminal's set, and one that set cannot write is no
// answer. Text with a control character in it is no answer, so a locale can
// never send the terminal a command. A one-character answer written in
// several bytes becomes its ASCII stand-in; a separator is read by its first
// byte, so one whose first byte is not a whole character is no answer: its
// fallback applies rather than half a character. An empty `terminal` leaves
// the answers in their own bytes.
std::optional<std::string> SingleByteAnswer(LCTYPE type, std::string answer, const char* codeset,
                                            const std::string& terminal) {
  if (IsPrintableAscii(answer)) return answer;
  const std::optional<std::u32string> text = Decode(answer, codeset);
  if (!text || std::any_of(text->begin(), text->end(), IsNotText)) return std::nullopt;
  const char* shownIn = codeset;
  std::optional<std::string> shown = std::move(answer);
  if (!terminal.empty() && terminal != codeset) {
    shownIn = terminal.c_str();
    shown = Encode(*text, shownIn);
  }
  if (text->size() == 1 && (!shown || shown->size() > 1)) {
    for (const StandIn& s : kStandIns) {
      if ((*text)[0] == s.Character) return std::string(s.Ascii);
    }
  }
  if (!shown) return std::nullopt;
  if (IsSeparator(type) && !Decode(std::string_view(*shown).substr(0, 1), shownIn)) {
    return std::nullopt;
  }
  return shown;
}

// The character set the terminal shows text in, by the character type the
// locale `name` selects ("" being the environment's choice, by the same
// rule the terminal console uses). The C and POSIX character types show
// ASCII alone. Empty for a set nothing tells: the answers then pass on in
// their own bytes.
std::string TerminalCodeset(const char* name) {
  if (*name == '\0' && TerminalCharsetIsUtf8()) return "UTF-8";
  locale_t ctype = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
  if (ctype == static_cast<locale_t>(0)) return "";
  std::string codeset = nl_langinfo_l(CODESET, ctype);
  freelocale(ctype);
  return codeset;
}

std::optional<std::string> Number(int value) {
  if (value < 0) return std::nullopt;
  return std::to_string(value);
}

class PosixLocale final : public LocaleSource {
 public:
  explicit PosixLocale(const char* name) {
    locale_ = newlocale(LC_ALL_MASK, "C", nullptr);
    for (int mask : {LC_NUMERIC_MASK, LC_MONETARY_MASK, LC_TIME_MASK}) {
      locale_t opened = newlocale(mask, name, locale_);
      if (opened != nullptr) locale_ = opened;
    }
    conventions_ = ReadConventions(locale_);
    terminalCodeset_ = TerminalCodeset(name);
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
    answer = SingleByteAnswer(type, std::move(*answer), Codeset(type), terminalCodeset_);
    if (!answer) return 0;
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
      return Langinfo(MON_1 + static_cast<int>(type - LOCALE_SMONTHNAME1));
    }
    if (type >= LOCALE_SABBREVMONTHNAME1 && type < LOCALE_SABBREVMONTHNAME1 + 12) {
      return Langinfo(ABMON_1 + static_cast<int>(type - LOCALE_SABBREVMONTHNAME1));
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
      default:
        // The date and time formats, their separators, the list separator:
        // POSIX has nothing that reads the same way, so the start-up's
        // fallbacks apply.
        return std::nullopt;
    }
  }

  locale_t locale_;
  Conventions conventions_;
  std::string terminalCodeset_;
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
