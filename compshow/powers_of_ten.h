#pragma once
// Powers of ten to 128 bits, for scaling a value by one of them at once.
#include <cstdint>

#include "uint128.h"

namespace rtl {

// value × 10^k × 2^fractionBits for value = significand × 2^(binaryExponent − 63),
// rounded down; the exact figure exceeds it by less than 2^-100 of it plus 2.
// |k| is at most 5000. Zero when the result does not fit 128 bits or is
// below 2^64.
uint128 ScaledByPowerOfTen(uint64_t significand, int32_t binaryExponent, int32_t k,
                           int32_t fractionBits);

// 10^0 to 10^18.
constexpr uint64_t PowersOfTen[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000,
                                    100000000000000000,
                                    1000000000000000000};

}  // namespace rtl
