#include "channels/read_number.h"

#include <array>
#include <cstring>

#include "channels/io_results.h"
#include "channels/text_input.h"

namespace rtl {

namespace {

// Every control character counts as a blank, tab and line ends included;
// bytes above 127 do not.
bool IsBlank(uint8_t byte) {
  return byte <= 32;
}

uint8_t AtReadPosition(const TextRec& t) {
  return t.Buffer[t.BufPos];
}

// Consumes one byte and refills at once when that used the buffer up, so the
// caller always finds the next byte (or the end of input) at the read
// position. False at end of input.
bool ConsumeAndRefill(TextRec& t) {
  ++t.BufPos;
  if (!BufferUsedUp(t)) return true;
  return RefillText(t);
}

// Each byte's worth as a digit; 99 for a byte that is no digit of any base.
constexpr std::array<uint8_t, 256> MakeDigitValues() {
  std::array<uint8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    if (c >= '0' && c <= '9') {
      values[c] = static_cast<uint8_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      values[c] = static_cast<uint8_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      values[c] = static_cast<uint8_t>(c - 'a' + 10);
    } else {
      values[c] = 99;
    }
  }
  return values;
}
constexpr std::array<uint8_t, 256> DigitValues = MakeDigitValues();

// Strips a base prefix from the front of `digits` and returns the base; 10
// when there is none.
int TakeBasePrefix(std::string_view& digits) {
  if (digits.empty()) return 10;
  switch (digits[0]) {
    case '$':
    case 'x':
    case 'X':
      digits.remove_prefix(1);
      return 16;
    case '%':
      digits.remove_prefix(1);
      return 2;
    case '&':
      digits.remove_prefix(1);
      return 8;
    case '0':
      // A leading zero is a prefix only when an x follows it.
      if (digits.size() >= 2 && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        return 16;
      }
      return 10;
    default:
      return 10;
  }
}

// The digits' value in `Base`. The first `Fits` digits never leave 64 bits,
// so they are taken without a test; a magnitude past the limit only grows
// with further digits, so the caller's one test at the end finds it, unless
// it leaves 64 bits on the way: the carry out of the product and the sum
// says so.
template <uint64_t Base, size_t Fits>
inline bool MagnitudeOf(std::string_view digits, uint64_t& magnitude) {
  uint64_t m = 0;
  const size_t unchecked = digits.size() < Fits ? digits.size() : Fits;
  for (size_t i = 0; i < unchecked; ++i) {
    const uint64_t digit = DigitValues[static_cast<uint8_t>(digits[i])];
    if (digit >= Base) return false;
    m = m * Base + digit;
  }
  for (size_t i = unchecked; i < digits.size(); ++i) {
    const uint64_t digit = DigitValues[static_cast<uint8_t>(digits[i])];
    if (digit >= Base) return false;
    if (__builtin_mul_overflow(m, Base, &m) || __builtin_add_overflow(m, digit, &m)) return false;
  }
  magnitude = m;
  return true;
}

// TokenToInteger's work, inlined into the reader.
[[gnu::always_inline]] inline bool ConvertToken(std::string_view token, int64_t& value) {
  std::string_view digits = token;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  // Most tokens are decimal numbers: a digit first, and not "0x".
  const bool decimal = !digits.empty() && DigitValues[static_cast<uint8_t>(digits[0])] < 10 &&
                       (digits[0] != '0' || digits.size() < 2 || (digits[1] | 0x20) != 'x');
  const int base = decimal ? 10 : TakeBasePrefix(digits);
  if (digits.empty()) return false;

  // A decimal token is a signed value; a prefixed one is a 64-bit pattern.
  uint64_t limit = base != 10 ? UINT64_MAX
                   : negative ? uint64_t{1} << 63
                              : static_cast<uint64_t>(INT64_MAX);
  uint64_t magnitude = 0;
  bool valid = false;
  switch (base) {
    case 10:
      valid = MagnitudeOf<10, 19>(digits, magnitude);
      break;
    case 16:
      valid = MagnitudeOf<16, 16>(digits, magnitude);
      break;
    case 8:
      valid = MagnitudeOf<8, 21>(digits, magnitude);
      break;
    default:
      valid = MagnitudeOf<2, 64>(digits, magnitude);
      break;
  }
  if (!valid) return false;
  if (magnitude > limit) return false;
  // Negation wraps around in 64 bits: -$8000000000000000 stays the lowest
  // value and -9223372036854775808 reaches it exactly.
  if (negative) magnitude = 0 - magnitude;
  value = static_cast<int64_t>(magnitude);
  return true;
}

// The token's value; 0 and the pending result for a malformed one.
int64_t ValueOfToken(std::string_view token) {
  int64_t value = 0;
  if (!ConvertToken(token, value)) {
    InOutRes = InvalidNumberResult;
    return 0;
  }
  return value;
}

// A token that runs to the end of the buffer, and perhaps on into further
// refills, is gathered first; it starts at the read position.
[[gnu::noinline]] int64_t ReadGatheredToken(TextRec& t) {
  char gathered[MaxTokenLength];
  size_t length = 0;
  for (;;) {
    const uint8_t* from = t.Buffer + t.BufPos;
    const size_t available = t.BufEnd - t.BufPos;
    const size_t room = MaxTokenLength - length;
    size_t run = 0;
    while (run < available && run < room && !IsBlank(from[run])) ++run;
    t.BufPos += static_cast<uint32_t>(run);
    std::memcpy(gathered + length, from, run);
    length += run;
    if (run < available) break;  // a blank ends it, or it is full
    // The buffer is used up: refill at once, as after every byte taken.
    if (!RefillText(t) || length == MaxTokenLength) break;
  }
  return ValueOfToken(std::string_view(gathered, length));
}

}  // namespace

bool TokenToInteger(std::string_view token, int64_t& value) {
  return ConvertToken(token, value);
}

int64_t ReadInteger(TextRec& t) {
  // The input check in full only when it has something to do: a result
  // pending, a channel not for input, or a buffer to refill.
  const bool ready = InOutRes == 0 && t.Mode == FileMode::Input && !BufferUsedUp(t);
  if (!ready && !BeginRead(t)) return 0;

  // Blank lines are passed over: keep asking for lines until one holds a
  // non-blank byte, or the input ends.
  if (BufferUsedUp(t) || CtrlZAtReadPosition(t)) return 0;
  while (IsBlank(AtReadPosition(t))) {
    if (!ConsumeAndRefill(t) || CtrlZAtReadPosition(t)) return 0;
  }

  // The blank (or Ctrl-Z) that ends the token stays unread. A token that
  // ends inside the buffer is converted where it stands.
  const uint8_t* from = t.Buffer + t.BufPos;
  const size_t available = t.BufEnd - t.BufPos;
  // Most tokens are short decimal numbers that end inside the buffer: their
  // value is taken in the same pass that finds their end. Nineteen digits
  // never leave 64 bits; the limit of a signed value is tested once.
  uint64_t magnitude = 0;
  size_t digits = 0;
  const size_t mostDigits = available < 19 ? available : 19;
  for (; digits < mostDigits; ++digits) {
    const uint64_t digit = uint64_t{from[digits]} - '0';
    if (digit > 9) break;
    magnitude = magnitude * 10 + digit;
  }
  if (digits > 0 && digits < available && IsBlank(from[digits]) &&
      magnitude <= static_cast<uint64_t>(INT64_MAX)) {
    t.BufPos += static_cast<uint32_t>(digits);
    return static_cast<int64_t>(magnitude);
  }
  const size_t most = available < MaxTokenLength ? available : MaxTokenLength;
  size_t run = 0;
  while (run < most && !IsBlank(from[run])) ++run;
  if (run == available) return ReadGatheredToken(t);
  t.BufPos += static_cast<uint32_t>(run);
  return ValueOfToken(std::string_view(reinterpret_cast<const char*>(from), run));
}

uint8_t ReadChar(TextRec& t) {
  if (!BeginRead(t)) return 0;
  if (BufferUsedUp(t)) return CtrlZ;
  return t.Buffer[t.BufPos++];
}

}  // namespace rtl
