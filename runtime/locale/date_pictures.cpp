#include "locale/date_pictures.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace rtl {

namespace {

// One strftime conversion: %[flag][width][E|O]conversion.
struct Directive {
  char Flag = 0;
  bool Width = false;
  char Modifier = 0;
  char Conversion = 0;

  bool Plain() const { return Flag == 0 && !Width && Modifier == 0; }
};

// A format's pieces in order: a conversion, or literal text (%%, %n and %t
// are literal text).
struct Token {
  bool IsDirective;
  Directive D;
  std::string Literal;
};

// What a plain conversion stands for when it is a whole format of its own
// (%D, %x, %T, ...); nothing when it is a field.
using Expansions = std::function<std::optional<std::string_view>(char conversion)>;

// Formats name formats (%x in a date format, %r in a time format) at most
// this deep; a format that names itself is no format.
constexpr int kDeepestExpansion = 4;

bool AppendTokens(std::string_view format, const Expansions& expand, int depth,
                  std::vector<Token>& tokens) {
  if (depth > kDeepestExpansion) return false;
  auto literal = [&](std::string_view text) {
    if (tokens.empty() || tokens.back().IsDirective) tokens.push_back({false, {}, ""});
    tokens.back().Literal += text;
  };
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      literal(format.substr(i, 1));
      continue;
    }
    Directive d;
    ++i;
    if (i < format.size() && std::string_view("-_0^#").find(format[i]) != std::string_view::npos) {
      d.Flag = format[i++];
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      d.Width = true;
      ++i;
    }
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) d.Modifier = format[i++];
    if (i == format.size()) return false;
    d.Conversion = format[i];
    const std::optional<std::string_view> whole = d.Plain() ? expand(d.Conversion) : std::nullopt;
    if (d.Plain() && d.Conversion == '%') {
      literal("%");
    } else if (d.Plain() && d.Conversion == 'n') {
      literal("\n");
    } else if (d.Plain() && d.Conversion == 't') {
      literal("\t");
    } else if (whole) {
      if (!AppendTokens(*whole, expand, depth + 1, tokens)) return false;
    } else {
      tokens.push_back({true, d, ""});
    }
  }
  return true;
}

std::optional<std::vector<Token>> Tokens(std::string_view format, const Expansions& expand) {
  std::vector<Token> tokens;
  if (!AppendTokens(format, expand, 0, tokens)) return std::nullopt;
  // An expansion next to literal text leaves two literal pieces side by side.
  std::vector<Token> merged;
  for (Token& t : tokens) {
    if (!t.IsDirective && !merged.empty() && !merged.back().IsDirective) {
      merged.back().Literal += t.Literal;
    } else {
      merged.push_back(std::move(t));
    }
  }
  return merged;
}

// The picture field a date conversion writes; nothing when no field writes
// it the same way.
std::optional<std::string> DateField(const Directive& d) {
  if (d.Width || d.Modifier != 0) return std::nullopt;
  const bool unpadded = d.Flag == '-' || d.Flag == '_';
  const bool zeroPadded = d.Flag == 0 || d.Flag == '0';
  switch (d.Conversion) {
    case 'd':  // zero-padded
      if (unpadded) return "d";
      if (zeroPadded) return "dd";
      return std::nullopt;
    case 'e':  // padded with a space, which no picture writes
      if (d.Flag == '0') return "dd";
      if (d.Flag == 0 || unpadded) return "d";
      return std::nullopt;
    case 'm':
      if (unpadded) return "M";
      if (zeroPadded) return "MM";
      return std::nullopt;
    default:
      break;
  }
  if (d.Flag != 0) return std::nullopt;
  switch (d.Conversion) {
    case 'y':
      return "yy";
    case 'Y':
      return "yyyy";
    case 'a':
      return "ddd";
    case 'A':
      return "dddd";
    case 'b':
    case 'h':
      return "MMM";
    case 'B':
      return "MMMM";
    default:
      return std::nullopt;
  }
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsPictureLetter(char c) {
  return c == 'd' || c == 'M' || c == 'y' || c == 'g';
}

}  // namespace

std::optional<std::string> DatePicture(std::string_view format, std::string_view dateFormat) {
  const Expansions expand = [dateFormat](char c) -> std::optional<std::string_view> {
    switch (c) {
      case 'D':
        return "%m/%d/%y";
      case 'F':
        return "%Y-%m-%d";
      case 'x':
        return dateFormat;
      default:
        return std::nullopt;
    }
  };
  const std::optional<std::vector<Token>> tokens = Tokens(format, expand);
  if (!tokens) return std::nullopt;
  std::string picture;
  bool fieldLast = false;
  for (size_t i = 0; i < tokens->size(); ++i) {
    const Token& t = (*tokens)[i];
    if (!t.IsDirective) {
      const std::string& text = t.Literal;
      // A quote in the text would need the picture's own escape for it.
      if (text.find('\'') != std::string::npos) return std::nullopt;
      const bool quoted = std::any_of(text.begin(), text.end(), [](char c) {
        return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
      });
      picture += quoted ? "'" + text + "'" : text;
      fieldLast = false;
      continue;
    }
    std::optional<std::string> field;
    // The century and the year in the century together are the year.
    if (t.D.Plain() && t.D.Conversion == 'C') {
      const Token* next = i + 1 < tokens->size() ? &(*tokens)[i + 1] : nullptr;
      if (next == nullptr || !next->IsDirective || !next->D.Plain() || next->D.Conversion != 'y') {
        return std::nullopt;
      }
      field = "yyyy";
      ++i;
    } else {
      field = DateField(t.D);
    }
    if (!field) return std::nullopt;
    // Two fields of one letter side by side read as one longer field.
    if (fieldLast && picture.back() == field->front()) return std::nullopt;
    picture += *field;
    fieldLast = true;
  }
  return picture;
}

std::optional<std::string> DatePictureSeparator(std::string_view picture) {
  bool afterField = false;
  std::string literal;
  for (size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (c == '\'') {
      const size_t close = picture.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      literal += picture.substr(i + 1, close - i - 1);
      i = close;
    } else if (IsPictureLetter(c)) {
      if (afterField && !literal.empty()) return literal;
      literal.clear();
      afterField = true;
      while (i + 1 < picture.size() && picture[i + 1] == c) ++i;
    } else {
      literal += c;
    }
  }
  return std::nullopt;
}

std::optional<TimeHour> HourOfTimeFormat(std::string_view format, std::string_view timeFormat,
                                         std::string_view amPmFormat) {
  const Expansions expand = [timeFormat, amPmFormat](char c) -> std::optional<std::string_view> {
    switch (c) {
      case 'T':
        return "%H:%M:%S";
      case 'R':
        return "%H:%M";
      case 'r':
        return amPmFormat.empty() ? "%I:%M:%S %p" : amPmFormat;
      case 'X':
        return timeFormat;
      default:
        return std::nullopt;
    }
  };
  const std::optional<std::vector<Token>> tokens = Tokens(format, expand);
  if (!tokens) return std::nullopt;
  const auto isHour = [](const Token& t) {
    return t.IsDirective && std::string_view("HIkl").find(t.D.Conversion) != std::string_view::npos;
  };
  const auto hour = std::find_if(tokens->begin(), tokens->end(), isHour);
  if (hour == tokens->end()) return std::nullopt;
  const Directive& d = hour->D;
  if (d.Width || d.Modifier != 0) return std::nullopt;
  TimeHour found{};
  if (d.Flag == 0) {
    found.LeadingZero = d.Conversion == 'H' || d.Conversion == 'I';
  } else if (d.Flag == '0' || d.Flag == '-' || d.Flag == '_') {
    found.LeadingZero = d.Flag == '0';
  } else {
    return std::nullopt;
  }
  const auto next = hour + 1;
  if (next != tokens->end() && !next->IsDirective && next + 1 != tokens->end() &&
      (next + 1)->D.Conversion == 'M') {
    found.Separator = next->Literal;
  }
  return found;
}

}  // namespace rtl
