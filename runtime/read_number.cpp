#include "read_number.h"

#include <string>

#include "run_error.h"
#include "text_input.h"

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

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;  // not a digit of any base
}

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

}  // namespace

bool TokenToInteger(std::string_view token, int64_t& value) {
  std::string_view digits = token;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = TakeBasePrefix(digits);
  if (digits.empty()) return false;

  // A decimal token is a signed value; a prefixed one is a 64-bit pattern.
  uint64_t limit = base != 10 ? UINT64_MAX
                   : negative ? uint64_t{1} << 63
                              : static_cast<uint64_t>(INT64_MAX);
  uint64_t magnitude = 0;
  for (char c : digits) {
    int digit = DigitValue(c);
    if (digit >= base) return false;
    // magnitude * base + digit <= limit, without overflowing on the way.
    if (magnitude > (limit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) {
      return false;
    }
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  // Negation wraps around in 64 bits: -$8000000000000000 stays the lowest
  // value and -9223372036854775808 reaches it exactly.
  if (negative) magnitude = 0 - magnitude;
  value = static_cast<int64_t>(magnitude);
  return true;
}

int64_t ReadInteger(TextRec& t) {
  if (!BeginRead(t)) return 0;

  // Blank lines are passed over: keep asking for lines until one holds a
  // non-blank byte, or the input ends.
  if (BufferUsedUp(t) || CtrlZAtReadPosition(t)) return 0;
  while (IsBlank(AtReadPosition(t))) {
    if (!ConsumeAndRefill(t) || CtrlZAtReadPosition(t)) return 0;
  }

  // The blank (or Ctrl-Z) that ends the token stays unread.
  std::string token;
  while (token.size() < MaxTokenLength) {
    token.push_back(static_cast<char>(AtReadPosition(t)));
    if (!ConsumeAndRefill(t) || IsBlank(AtReadPosition(t))) break;
  }

  int64_t value = 0;
  if (!TokenToInteger(token, value)) {
    InOutRes = InvalidNumberResult;
    return 0;
  }
  return value;
}

uint8_t ReadChar(TextRec& t) {
  if (!BeginRead(t)) return 0;
  if (BufferUsedUp(t)) return CtrlZ;
  return t.Buffer[t.BufPos++];
}

}  // namespace rtl
