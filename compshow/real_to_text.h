#pragma once
// Real numbers as field text: the scientific or fixed layout, right-justified
// in a width. Every real kind goes through the same conversion; the kind only
// selects a row of constants.
#include <cstdint>
#include <string>

#include "channels/text_rec.h"

namespace rtl {

// Real kind codes; each selects a row of constants. 4 is Comp.
enum TReal_Type : uint8_t {
  RealSingle = 0,
  RealDouble = 1,
  RealExtended = 2,
  RealKind3 = 3,
  RealComp = 4,
  RealKind5 = 5,
  RealKind6 = 6
};

// The width a caller passes when it gives none.
constexpr int32_t NoWidth = -32767;

// The longest text the conversion gives.
constexpr int MaxFieldLength = 255;

// The text of `value` in a field of `width`: a negative `decimals` selects the
// scientific layout, otherwise the fixed layout with that many decimals
// (capped at the kind's digit budget). Never fails and never cuts digits; the
// text is at most 255 characters, so widths above 255 are padded to 255 only.
// Kind codes above 6 are converted as Extended.
std::string RealToFieldText(int32_t width, int32_t decimals, long double value, TReal_Type kind);
// The same text into `field`; returns its length.
int RealToFieldChars(char (&field)[MaxFieldLength], int32_t width, int32_t decimals,
                     long double value, TReal_Type kind);

// Converts `value` and writes it to `t` right-justified in `width`; does
// nothing while an I/O result is pending.
void WriteRealField(TReal_Type kind, int32_t decimals, int32_t width, long double value,
                    TextRec& t);

}  // namespace rtl
