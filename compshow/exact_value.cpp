// Products and sums of extended values on their significands, rounded as the
// processor rounds them.
#include "exact_value.h"

#include <bit>
#include <cstring>

#include "uint128.h"

namespace rtl {

namespace {

constexpr int32_t ExponentBias = 16383;
constexpr uint64_t TopBit = uint64_t{1} << 63;

// `high` (its top bit set), the 64 bits below it in `low` and whether any
// lower one is set, to 64 bits: up past half, and at half to an even result.
ExactValue Rounded(uint64_t high, uint64_t low, bool sticky, int32_t scale) {
  if (low > TopBit || (low == TopBit && (sticky || (high & 1) != 0))) {
    if (++high == 0) {
      high = TopBit;
      ++scale;
    }
  }
  return {high, scale};
}

}  // namespace

ExactValue ExactOf(const long double& value) {
  uint64_t significand;
  uint16_t top;
  std::memcpy(&significand, &value, 8);
  std::memcpy(&top, reinterpret_cast<const char*>(&value) + 8, 2);
  const int32_t biased = (top & 0x7FFF) == 0 ? 1 : top & 0x7FFF;
  return {significand, biased - ExponentBias - 63};
}

ExactValue Normalized(ExactValue x) {
  if (x.F == 0) return x;
  const int zeros = std::countl_zero(x.F);
  return {x.F << zeros, x.Scale - zeros};
}

ExactValue ProductOf(ExactValue a, ExactValue b) {
  const uint128 product = static_cast<uint128>(a.F) * b.F;
  uint64_t high = static_cast<uint64_t>(product >> 64);
  uint64_t low = static_cast<uint64_t>(product);
  int32_t scale = a.Scale + b.Scale + 64;
  if ((high & TopBit) == 0) {  // 127 bits
    high = (high << 1) | (low >> 63);
    low <<= 1;
    --scale;
  }
  return Rounded(high, low, false, scale);
}

ExactValue SumOf(ExactValue a, ExactValue b) {
  if (!NotBelow(a, b)) {
    const ExactValue larger = b;
    b = a;
    a = larger;
  }
  // b moved down to a's scale, its top 64 bits below a's last in `low`.
  const int32_t apart = a.Scale - b.Scale;
  uint64_t high = 0;
  uint64_t low = 0;
  bool sticky = false;
  if (apart == 0) {
    high = b.F;
  } else if (apart < 64) {
    high = b.F >> apart;
    low = b.F << (64 - apart);
  } else if (apart == 64) {
    low = b.F;
  } else if (apart < 128) {
    low = b.F >> (apart - 64);
    sticky = (b.F << (128 - apart)) != 0;
  } else {
    sticky = b.F != 0;
  }
  uint64_t sum = a.F + high;
  int32_t scale = a.Scale;
  if (sum < a.F) {  // a carry out of 64 bits: one place down
    sticky = sticky || (low & 1) != 0;
    low = (low >> 1) | (sum << 63);
    sum = (sum >> 1) | TopBit;
    ++scale;
  }
  return Rounded(sum, low, sticky, scale);
}

}  // namespace rtl
