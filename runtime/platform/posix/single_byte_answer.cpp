#include "platform/posix/single_byte_answer.h"

#include <iconv.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/posix/own_files.h"

namespace rtl {

namespace {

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
  iconv_t cd = IconvOpen(to, from);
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
// every character of it, or is unknown. The C library's conversion drops
// the tag characters (U+E0000 to U+E007F) a set cannot write rather than
// fail, so what comes out is read back: text that lost a character is no
// text of that set.
std::optional<std::string> Encode(const std::u32string& text, const char* codeset) {
  std::string wide;
  for (char32_t c : text) {
    for (int shift = 24; shift >= 0; shift -= 8) wide += static_cast<char>(c >> shift & 0xFF);
  }
  std::optional<std::string> encoded = Convert(wide, codeset, "UTF-32BE");
  if (!encoded || Decode(*encoded, codeset) != text) return std::nullopt;
  return encoded;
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

}  // namespace

bool IsPrintableAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

std::optional<size_t> CharacterCount(std::string_view text, const char* codeset) {
  if (IsPrintableAscii(text)) return text.size();
  const std::optional<std::u32string> characters = Decode(text, codeset);
  if (!characters) return std::nullopt;
  return characters->size();
}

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

}  // namespace rtl
