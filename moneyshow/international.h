#pragma once
// The regional-settings step of start-up: fills DefaultFormatSettings from
// the user's locale, field by field, each with its own fallback when the
// locale has no answer. The answers come through a LocaleSource: the user's
// POSIX locale, or whatever a test hands in.
#include <cstdint>
#include <string>
#include <string_view>

#include "format_settings.h"
#include "locale/locale_answers.h"

namespace rtl {

// Makes the user's locale the thread's and reads it into
// DefaultFormatSettings. Runs once, before the program's first statement.
void InitInternational();
void InitInternational(LocaleSource& source);

// Fills DefaultFormatSettings from the thread's locale.
void GetFormatSettings();
void GetFormatSettings(LocaleSource& source);

void GetLocaleFormatSettings(LCID locale, TFormatSettings& settings);
void GetLocaleFormatSettings(LocaleSource& source, LCID locale, TFormatSettings& settings);

// The answer, at most 255 characters, or `defaultText` when there is none.
std::string GetLocaleStr(LCID locale, LCTYPE type, std::string_view defaultText);
std::string GetLocaleStr(LocaleSource& source, LCID locale, LCTYPE type,
                         std::string_view defaultText);

// The answer's first character, the character 0 for an empty answer, or
// `defaultChar` when there is none or it has four characters or more.
char GetLocaleChar(LCID locale, LCTYPE type, char defaultChar);
char GetLocaleChar(LocaleSource& source, LCID locale, LCTYPE type, char defaultChar);

// `text` read as a signed decimal integer, or `defaultValue` when it is not
// one or does not fit in 32 bits.
int32_t StrToIntDef(std::string_view text, int32_t defaultValue);

}  // namespace rtl
