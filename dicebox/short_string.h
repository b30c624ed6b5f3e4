#pragma once
// A length-prefixed string of at most N single-byte characters, as the
// program's constants and variables hold their text. Longer text is cut.
#include <cstddef>
#include <cstdint>
#include <string_view>

template <size_t N>
struct ShortString {
  static_assert(N <= 255, "a length-prefixed string holds at most 255 characters");

  uint8_t Length = 0;
  char Chars[N] = {};

  constexpr ShortString() = default;
  constexpr ShortString(std::string_view text) {
    Length = static_cast<uint8_t>(text.size() < N ? text.size() : N);
    for (size_t i = 0; i < Length; ++i) Chars[i] = text[i];
  }

  // From a literal: the text is the literal without its terminating NUL.
  template <size_t M>
  constexpr ShortString(const char (&text)[M]) : ShortString(std::string_view(text, M - 1)) {}

  constexpr std::string_view View() const { return std::string_view(Chars, Length); }
};

using String80 = ShortString<80>;
