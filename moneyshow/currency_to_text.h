#pragma once
// Currency to text: the decimal rendering, the plain number text and the
// money text. Every step works on the decimal digits of the stored integer;
// nothing here fails, writes to the settings, or keeps state between calls.
#include <cstdint>
#include <string>

#include "currency.h"
#include "format_settings.h"

namespace rtl {

// The format kinds this system asks for.
enum class FloatFormatKind : uint8_t { General, Fixed, Money };

// The type of the value FloatToStrFIntl is handed by reference.
enum class FloatValueType : uint8_t { Currency, Extended };

// The value's decimal rendering with `decimals` decimals (0 or more) and "."
// as decimal point: no grouping, "-" in front of a negative value. Dropped
// digits are rounded one at a time from the last, each half up.
std::string CurrencyToDecimal(Currency value, int32_t decimals);

// At most 15 significant digits, no trailing zeros in the decimals, the
// settings' decimal separator.
std::string FloatToStr(Currency value);
std::string FloatToStr(Currency value, const TFormatSettings& settings);

// Money kind: `digits` decimals, a negative `digits` meaning CurrencyDecimals,
// above 18 counting as 18; `precision` is not read. Fixed kind: `digits`
// decimals, a negative `digits` meaning 2, above 18 counting as 18. General
// kind: as FloatToStr, with at most `precision` (at most 15) significant
// decimals; integer digits are always kept.
std::string FloatToStrF(Currency value, FloatFormatKind kind, int32_t precision, int32_t digits,
                        const TFormatSettings& settings);

// The one worker behind the entries above. `value` points at a Currency or
// an Extended (long double). An Extended takes its digits from the fixed
// layout of the real-number field text, with the decimals that layout can
// give, and is then placed as a Currency is; its general kind is the fixed
// one. An infinity, not-a-number, or a value the fixed layout writes in the
// scientific one, gives that field text alone.
std::string FloatToStrFIntl(const void* value, FloatFormatKind kind, int32_t precision,
                            int32_t digits, FloatValueType type, const TFormatSettings& settings);

}  // namespace rtl
