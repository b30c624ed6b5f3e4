#pragma once
// A locale's answer as the single-byte text the programs show.
#include <optional>
#include <string>
#include <string_view>

#include "locale/locale_answers.h"

namespace rtl {

// Answers are single-byte text in the character set the user's terminal
// shows, which need not be the one each category was written in
// (LC_MONETARY=ru_RU.KOI8-R with a UTF-8 LANG): an answer that needs it is
// carried over into the terminal's set, and one that set cannot write is no
// answer. Text with a control character in it is no answer, so a locale can
// never send the terminal a command. A one-character answer written in
// several bytes becomes its ASCII stand-in; a separator is read by its first
// byte, so one whose first byte is not a whole character is no answer: its
// fallback applies rather than half a character. An empty `terminal` leaves
// the answers in their own bytes. `codeset` is the character set the answer
// was written in, `terminal` the one the terminal shows.
// Printable ASCII is an answer as it stands, whatever the character sets.
bool IsPrintableAscii(std::string_view s);

// The number of characters `text` holds in the character set `codeset`;
// nothing when they are not whole characters of it, or the set is unknown.
std::optional<size_t> CharacterCount(std::string_view text, const char* codeset);

std::optional<std::string> SingleByteAnswer(LCTYPE type, std::string answer, const char* codeset,
                                            const std::string& terminal);

}  // namespace rtl
