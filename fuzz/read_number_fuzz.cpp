// Fuzzes reading an integer, reading a character and ending a line on a
// text input whose refills deliver the bytes in pieces of any size from 1 to
// 256, with and without the Ctrl-Z rule, on a channel that is sometimes not
// open for input, with results left pending or cleared between operations.
// Every operation is held against a model that sees the input as one stream
// and knows nothing of buffers: its result, the pending I/O result and how
// much of the stream it consumed must agree.
//
// Input: a flags byte (bit 0: Ctrl-Z marks the end of input), an operation
// count byte (low 5 bits + 1) and that many operation bytes, a piece count
// byte (low 4 bits + 1) and that many piece sizes (byte + 1, used in turn),
// then the stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channels/read_number.h"
#include "channels/text_input.h"
#include "errors/run_error.h"

namespace {

// The fake device: each refill hands over the next piece of the stream.
struct PieceSource {
  std::string_view stream;
  size_t taken = 0;  // stream bytes handed over so far
  std::vector<uint32_t> pieces;
  size_t nextPiece = 0;
};
PieceSource source;

void RefillFromPieces(rtl::TextRec& t) {
  uint32_t size = source.pieces[source.nextPiece++ % source.pieces.size()];
  size_t left = source.stream.size() - source.taken;
  if (size > left) size = static_cast<uint32_t>(left);
  for (uint32_t i = 0; i < size; ++i)
    t.Buffer[i] = static_cast<uint8_t>(source.stream[source.taken + i]);
  source.taken += size;
  t.BufPos = 0;
  t.BufEnd = size;
}

// The token rules, held apart from the reader's own conversion: the range is
// checked on the digit strings (length and order of decimal digits, bits of
// the others), the value by wrapping arithmetic.
std::optional<int64_t> ModelTokenValue(std::string_view token) {
  bool minus = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    minus = token[0] == '-';
    token.remove_prefix(1);
  }
  int base = 10;
  int bitsPerDigit = 0;
  if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16, bitsPerDigit = 4;
    token.remove_prefix(2);
  } else if (!token.empty() && (token[0] == '$' || token[0] == 'x' || token[0] == 'X')) {
    base = 16, bitsPerDigit = 4;
    token.remove_prefix(1);
  } else if (!token.empty() && token[0] == '%') {
    base = 2, bitsPerDigit = 1;
    token.remove_prefix(1);
  } else if (!token.empty() && token[0] == '&') {
    base = 8, bitsPerDigit = 3;
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  std::vector<int> digits;
  for (char c : token) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0 || d >= base) return std::nullopt;
    digits.push_back(d);
  }
  size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == 0) ++first;
  const size_t count = digits.size() - first;
  if (base == 10) {
    const std::string_view limit = minus ? "9223372036854775808" : "9223372036854775807";
    std::string significant;
    for (size_t i = first; i < digits.size(); ++i)
      significant += static_cast<char>('0' + digits[i]);
    if (count > limit.size() || (count == limit.size() && significant > limit)) return std::nullopt;
  } else {
    int lead = 0;
    for (int d = digits[first]; d != 0; d >>= 1) ++lead;
    if ((count - 1) * bitsPerDigit + lead > 64) return std::nullopt;
  }
  uint64_t value = 0;
  for (int d : digits) value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  if (minus) value = 0 - value;
  return static_cast<int64_t>(value);
}

// The input as one stream with a read position.
struct Model {
  std::string_view stream;
  size_t pos = 0;
  bool ctrlZ = false;
  uint16_t pending = 0;

  bool AtEnd() const { return pos >= stream.size(); }
  uint8_t Byte() const { return static_cast<uint8_t>(stream[pos]); }
  bool CtrlZHere() const { return ctrlZ && !AtEnd() && Byte() == 26; }

  bool InputCheck(bool openForInput) {
    if (pending != 0) return false;
    if (!openForInput) {
      pending = 104;
      return false;
    }
    return true;
  }

  int64_t ReadInteger(bool openForInput) {
    if (!InputCheck(openForInput)) return 0;
    while (!AtEnd() && !CtrlZHere() && Byte() <= 32) ++pos;
    if (AtEnd() || CtrlZHere()) return 0;
    std::string token;
    while (!AtEnd() && Byte() > 32 && token.size() < 255) token += stream[pos++];
    std::optional<int64_t> value = ModelTokenValue(token);
    if (!value) {
      pending = 106;
      return 0;
    }
    return *value;
  }

  uint8_t ReadChar(bool openForInput) {
    if (!InputCheck(openForInput)) return 0;
    if (AtEnd()) return 26;
    return static_cast<uint8_t>(stream[pos++]);
  }

  void EndLine(bool openForInput) {
    if (!InputCheck(openForInput)) return;
    if (AtEnd() || CtrlZHere()) return;
    for (;;) {
      const uint8_t taken = static_cast<uint8_t>(stream[pos++]);
      if (taken == 10 || AtEnd() || CtrlZHere()) return;
      if (taken == 13) {
        if (Byte() == 10) ++pos;
        return;
      }
    }
  }
};

[[noreturn]] void Fail(const char* what, size_t step, int op, long long got, long long want) {
  std::fprintf(stderr, "%s at operation %zu (kind %d): got %lld, model %lld\n", what, step, op, got,
               want);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  const bool ctrlZ = next() & 1;
  std::vector<uint8_t> ops((next() & 31) + 1);
  for (uint8_t& op : ops) op = next();
  source = PieceSource{};
  source.pieces.resize((next() & 15) + 1);
  for (uint32_t& piece : source.pieces) piece = next() + 1u;
  source.stream = std::string_view(reinterpret_cast<const char*>(data) + at, size - at);

  rtl::CtrlZMarksEOF = ctrlZ;
  rtl::InOutRes = 0;
  rtl::TextRec t;
  t.Mode = rtl::FileMode::Input;
  t.InOutFunc = RefillFromPieces;
  Model model{source.stream, 0, ctrlZ, 0};

  for (size_t step = 0; step < ops.size(); ++step) {
    const uint8_t op = ops[step];
    const int kind = op & 3;
    // Now and then the channel is one for output, which no read may touch.
    const bool openForInput = (op & 0x30) != 0x30;
    t.Mode = openForInput ? rtl::FileMode::Input : rtl::FileMode::Output;
    long long got = 0, want = 0;
    switch (kind) {
      case 0:
        got = rtl::ReadInteger(t);
        want = model.ReadInteger(openForInput);
        break;
      case 1:
        got = rtl::ReadChar(t);
        want = model.ReadChar(openForInput);
        break;
      case 2:
        rtl::EndLine(t);
        model.EndLine(openForInput);
        break;
      default:
        break;
    }
    if (got != want) Fail("result differs", step, kind, got, want);
    if (rtl::InOutRes != model.pending)
      Fail("pending result differs", step, kind, rtl::InOutRes, model.pending);
    if (t.BufPos > t.BufEnd) Fail("read position beyond the end", step, kind, t.BufPos, t.BufEnd);
    const size_t consumed = source.taken - (t.BufEnd - t.BufPos);
    if (consumed != model.pos)
      Fail("consumed differs", step, kind, static_cast<long long>(consumed),
           static_cast<long long>(model.pos));
    // A result left pending makes every later operation do nothing; about
    // half the steps clear it, as a program that went on after its report
    // would.
    if (op & 0x40) {
      rtl::InOutRes = 0;
      model.pending = 0;
    }
  }
  return 0;
}
