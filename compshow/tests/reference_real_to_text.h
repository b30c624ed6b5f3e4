#pragma once
// The conversion as it stood before its work was trimmed: the reference the
// differential test holds the conversion to, byte for byte.
#include <cstdint>
#include <string>

#include "real_to_text.h"

namespace rtl::reference {

std::string RealToFieldText(int32_t width, int32_t decimals, long double value, TReal_Type kind);

}  // namespace rtl::reference
