// Fuzzes the reading of a locale's strftime date and time formats as the
// Windows regional settings write them. A date picture that comes back
// - reads as picture fields of its own alphabet (d to dddd, M to MMMM, yy,
//   yyyy) and literal text, every quote closed, no other letter unquoted;
// - holds no byte that the formats, or the formats they stand for, did not
//   supply;
// - is what the picture gives again when written back as a strftime format;
// and its separator, when there is one, is literal text of that picture.
// A time format's hour separator is text the formats supplied.
//
// Input: up to three formats separated by NUL bytes: the format read, the
// one %x or %X stands for, the one %r stands for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locale/date_pictures.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view format, const std::string& got) {
  std::fprintf(stderr, "%s\n  format: %.*s\n  got:    %s\n", what, static_cast<int>(format.size()),
               format.data(), got.c_str());
  std::abort();
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The strftime conversion a picture field stands for; nothing for a run of
// letters that is no field.
std::optional<std::string_view> ConversionOfField(char letter, size_t count) {
  switch (letter) {
    case 'd': {
      constexpr std::string_view kDays[] = {"%-d", "%d", "%a", "%A"};
      if (count <= 4) return kDays[count - 1];
      return std::nullopt;
    }
    case 'M': {
      constexpr std::string_view kMonths[] = {"%-m", "%m", "%b", "%B"};
      if (count <= 4) return kMonths[count - 1];
      return std::nullopt;
    }
    case 'y':
      if (count == 2) return "%y";
      if (count == 4) return "%Y";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The picture written back as a strftime format; fails the run when the
// picture breaks its own grammar.
std::string AsStrftime(const std::string& picture, std::string_view format) {
  std::string back;
  auto literal = [&back](char c) {
    if (c == '%') back += '%';
    back += c;
  };
  for (size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (c == '\'') {
      const size_t close = picture.find('\'', i + 1);
      if (close == std::string::npos) Fail("a quote left open", format, picture);
      for (size_t j = i + 1; j < close; ++j) literal(picture[j]);
      i = close;
    } else if (IsAsciiLetter(c)) {
      size_t count = 1;
      while (i + 1 < picture.size() && picture[i + 1] == c) ++count, ++i;
      const std::optional<std::string_view> conversion = ConversionOfField(c, count);
      if (!conversion) Fail("letters that are no field", format, picture);
      back += *conversion;
    } else {
      literal(c);
    }
  }
  return back;
}

bool Supplied(char c, const std::vector<std::string_view>& formats, std::string_view fixed) {
  if (fixed.find(c) != std::string_view::npos) return true;
  for (std::string_view f : formats)
    if (f.find(c) != std::string_view::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Formats that name formats multiply: three of 64 bytes stay quick.
  if (size > 192) return 0;
  std::vector<std::string_view> parts;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (parts.size() < 2) {
    const size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) break;
    parts.push_back(rest.substr(0, nul));
    rest.remove_prefix(nul + 1);
  }
  parts.push_back(rest);
  while (parts.size() < 3) parts.emplace_back();
  const std::string_view format = parts[0], named = parts[1], amPm = parts[2];

  if (const std::optional<std::string> picture = rtl::DatePicture(format, named)) {
    for (char c : *picture) {
      if (c != '\'' && !IsAsciiLetter(c) && !Supplied(c, {format, named}, "/-%\n\t")) {
        Fail("a byte no format supplied", format, *picture);
      }
    }
    const std::string back = AsStrftime(*picture, format);
    const std::optional<std::string> again = rtl::DatePicture(back, "");
    if (again != picture)
      Fail("the picture written back reads otherwise", back, again.value_or("(none)"));
    if (const std::optional<std::string> separator = rtl::DatePictureSeparator(*picture)) {
      if (separator->empty() || separator->find('\'') != std::string::npos) {
        Fail("a separator that is no literal text", format, *separator);
      }
      std::string unquoted;
      for (char c : *picture)
        if (c != '\'') unquoted += c;
      if (unquoted.find(*separator) == std::string::npos) {
        Fail("a separator the picture does not hold", format, *separator);
      }
    }
  }

  if (const std::optional<rtl::TimeHour> hour = rtl::HourOfTimeFormat(format, named, amPm)) {
    if (hour->Separator) {
      for (char c : *hour->Separator) {
        if (!Supplied(c, {format, named, amPm}, ":% \n\t")) {
          Fail("a time separator no format supplied", format, *hour->Separator);
        }
      }
    }
  }
  return 0;
}
