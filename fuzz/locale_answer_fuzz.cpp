// Fuzzes the conversion of a locale's answer into the text the programs
// show: any bytes, said to be in one of a few character sets a locale may be
// written in, shown on a terminal in one of a few sets (ASCII alone for a C
// or POSIX character type). An answer that comes back
// - holds no C0 control and no DEL, and only printable ASCII on an ASCII
//   terminal;
// - is the answer itself when that was printable ASCII;
// - otherwise decodes, in the set it is shown in, to whole characters none
//   of which is a control, a format character (bidirectional overrides and
//   isolates, zero-width characters, the byte order mark) or a line or
//   paragraph separator, and to the same characters the answer had, or is
//   the ASCII stand-in of a one-character answer;
// - as a separator, starts with a byte that is a whole character.
// The layout mapping of money conventions is checked on the way: -1 exactly
// for conventions out of range, a code of the tables otherwise.
//
// Input: the query type, the answer's set and the terminal's set (a byte
// each), then the answer (at most 32 bytes).
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/locale_info.h"
#include "platform/posix/single_byte_answer.h"

namespace {

constexpr rtl::LCTYPE kTypes[] = {
    rtl::LOCALE_SDECIMAL,    rtl::LOCALE_STHOUSAND, rtl::LOCALE_SCURRENCY,
    rtl::LOCALE_SMONTHNAME1, rtl::LOCALE_SDAYNAME1, rtl::LOCALE_S1159,
};
constexpr const char* kAnswerSets[] = {"UTF-8",     "ISO-8859-1", "ISO-8859-15", "KOI8-R",
                                       "CP1251",    "GB18030",    "BIG5",        "EUC-JP",
                                       "SHIFT_JIS", "ISO-8859-7", "TIS-620",     "ANSI_X3.4-1968"};
// "" is a terminal whose set nothing tells.
constexpr const char* kTerminalSets[] = {"UTF-8",  "ANSI_X3.4-1968", "ISO-8859-1",
                                         "KOI8-R", "GB18030",        ""};

// The characters of `bytes` in `set`, through iconv straight to UCS-4.
std::optional<std::u32string> Characters(std::string_view bytes, const char* set) {
  iconv_t cd = iconv_open("UTF-32LE", set);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::u32string out(bytes.size() + 4, U'\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* o = reinterpret_cast<char*>(out.data());
  size_t outLeft = out.size() * 4;
  const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - outLeft / 4);
  return out;
}

// Characters that can steer a terminal or make text read otherwise than it
// is: controls, and the format and separator characters that reorder, hide
// or break text.
bool Steers(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x061C ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool PrintableAscii(std::string_view s) {
  for (char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

[[noreturn]] void Fail(const char* what, const std::string& answer, const char* set,
                       const char* terminal, const std::string& shown) {
  std::fprintf(stderr, "%s: answer in %s, terminal [%s]\n  answer:", what, set, terminal);
  for (unsigned char c : answer) std::fprintf(stderr, " %02X", c);
  std::fprintf(stderr, "\n  shown: ");
  for (unsigned char c : shown) std::fprintf(stderr, " %02X", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

void CheckLayoutMapping(int cs, int sep, int posn) {
  const bool inRange = cs >= 0 && cs <= 1 && sep >= 0 && sep <= 2;
  const int positive = rtl::PositiveCurrencyLayout(cs, sep, posn);
  const int negative = rtl::NegativeCurrencyLayout(cs, sep, posn);
  if (inRange != (positive >= 0) || positive > 3) {
    std::fprintf(stderr, "positive layout %d for %d %d %d\n", positive, cs, sep, posn);
    std::abort();
  }
  if ((inRange && posn >= 0 && posn <= 4) != (negative >= 0) || negative > 15) {
    std::fprintf(stderr, "negative layout %d for %d %d %d\n", negative, cs, sep, posn);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const rtl::LCTYPE type = kTypes[data[0] % std::size(kTypes)];
  const char* set = kAnswerSets[data[1] % std::size(kAnswerSets)];
  const char* terminal = kTerminalSets[data[2] % std::size(kTerminalSets)];
  CheckLayoutMapping(static_cast<int8_t>(data[0]) >> 4, static_cast<int8_t>(data[1]) >> 4,
                     static_cast<int8_t>(data[2]) >> 3);
  const std::string answer(reinterpret_cast<const char*>(data) + 3, std::min<size_t>(size - 3, 32));

  const std::optional<std::string> shown = rtl::SingleByteAnswer(type, answer, set, terminal);
  if (!shown) return 0;
  const std::string& s = *shown;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) Fail("a control byte shown", answer, set, terminal, s);
  const bool asciiTerminal = std::string_view(terminal) == "ANSI_X3.4-1968";
  if (asciiTerminal && !PrintableAscii(s))
    Fail("not ASCII on an ASCII terminal", answer, set, terminal, s);
  if (PrintableAscii(answer)) {
    if (s != answer) Fail("an ASCII answer changed", answer, set, terminal, s);
    return 0;
  }
  const char* shownIn = *terminal != '\0' ? terminal : set;
  const std::optional<std::u32string> characters = Characters(s, shownIn);
  if (!characters) Fail("not whole characters of the set shown", answer, set, terminal, s);
  for (char32_t c : *characters)
    if (Steers(c)) Fail("a character that steers the terminal", answer, set, terminal, s);
  const std::optional<std::u32string> meant = Characters(answer, set);
  if (!meant) Fail("an answer that is no text shown", answer, set, terminal, s);
  const bool standIn = meant->size() == 1 && s.size() == 1 && PrintableAscii(s);
  if (*characters != *meant && !standIn) Fail("characters changed", answer, set, terminal, s);
  const bool separator = type == rtl::LOCALE_SDECIMAL || type == rtl::LOCALE_STHOUSAND;
  if (separator && !Characters(s.substr(0, 1), shownIn))
    Fail("a separator whose first byte is no character", answer, set, terminal, s);
  return 0;
}
