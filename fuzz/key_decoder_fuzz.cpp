// Fuzzes the terminal key decoder with any bytes, split into reads of any
// size with the sender's pause (Expire) between some of them, in both text
// modes and with a character set of two bytes a character, as from a file
// and as from a terminal in raw mode. The same bytes are also fed one at a
// time and must give the same events. Every event is checked as a key the line editor could take:
// a key-down with a repeat count of one, no control character for a key
// typed without Ctrl beyond Backspace, Tab, Enter and Esc, and no DEL. No
// more events than bytes, nothing held after the pause, and the queue is
// emptied every step, so memory stays bounded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "console/key_decoder.h"

namespace {

[[noreturn]] void Fail(const char* what, bool utf8Text, size_t at, const rtl::KeyEventRecord& e) {
  std::fprintf(stderr,
               "%s: utf8Text %d after byte %zu: down %d repeat %u vk 0x%X scan %u char %u "
               "state 0x%X\n",
               what, utf8Text, at, e.KeyDown, e.RepeatCount, e.VirtualKeyCode, e.VirtualScanCode,
               e.AsciiChar, e.ControlKeyState);
  std::abort();
}

[[noreturn]] void Fail(const char* what, bool utf8Text, size_t at) {
  std::fprintf(stderr, "%s: utf8Text %d after byte %zu\n", what, utf8Text, at);
  std::abort();
}

bool SameEvent(const rtl::KeyEventRecord& a, const rtl::KeyEventRecord& b) {
  return a.KeyDown == b.KeyDown && a.RepeatCount == b.RepeatCount &&
         a.VirtualKeyCode == b.VirtualKeyCode && a.VirtualScanCode == b.VirtualScanCode &&
         a.AsciiChar == b.AsciiChar && a.ControlKeyState == b.ControlKeyState;
}

// The characters a key typed without Ctrl may carry below the space: none
// (a grey key, F-key or keypad key), Backspace, Tab, Enter and Esc.
bool PlainControlAllowed(uint8_t ch) {
  return ch == 0 || ch == 8 || ch == 9 || ch == 13 || ch == 27;
}

constexpr uint32_t kCtrl = rtl::LEFT_CTRL_PRESSED | rtl::RIGHT_CTRL_PRESSED;

void CheckEvent(const rtl::KeyEventRecord& e, bool utf8Text, size_t at) {
  if (!e.KeyDown) Fail("event without key-down", utf8Text, at, e);
  if (e.RepeatCount != 1) Fail("repeat count not 1", utf8Text, at, e);
  const uint8_t ch = e.AsciiChar;
  // Ctrl with a letter or with \ ] ^ _ types its control character; the
  // decoder sets Ctrl on exactly those (and on Ctrl-Space, character 0).
  if (ch < 32 && !PlainControlAllowed(ch) && (e.ControlKeyState & kCtrl) == 0)
    Fail("control character on a key typed without Ctrl", utf8Text, at, e);
  if (ch == 127) Fail("DEL as a character", utf8Text, at, e);
  if (ch == 0 && e.VirtualKeyCode == 0)
    Fail("event with neither key nor character", utf8Text, at, e);
}

// One pass over the input in one mode. The first bytes choose the split:
// each step reads a control byte (low bits the read size, a high bit whether
// the pause comes before the read), then that many key bytes.
// Two bytes a character, the second one from 30 up (digits included), as in
// GB18030 and Big5; some of the characters have a code page 437 glyph.
class TwoByteSet final : public rtl::MultiByteCharset {
 public:
  int Take(uint8_t byte, char32_t& c) override {
    if (lead_ == 0) {
      if (byte < 0x81) return -1;
      lead_ = byte;
      return 0;
    }
    uint8_t lead = lead_;
    lead_ = 0;
    if (byte < 0x30) return -1;
    c = static_cast<char32_t>(lead) << 8 | byte;
    if (c >= 0xF000) c = U'\u2500' + (c & 0x7F);  // the box-drawing glyphs
    return 1;
  }
  void Reset() override { lead_ = 0; }

 private:
  uint8_t lead_ = 0;
};

std::shared_ptr<rtl::MultiByteCharset> SetFor(bool multiByte) {
  return multiByte ? std::make_shared<TwoByteSet>() : nullptr;
}

void Run(const uint8_t* data, size_t size, bool utf8Text, bool rawTerminal,
         bool multiByte = false) {
  rtl::KeyDecoder chunked(utf8Text, rawTerminal, rtl::HighBytesAsThemselves(), SetFor(multiByte));
  rtl::KeyDecoder byByte(utf8Text, rawTerminal, rtl::HighBytesAsThemselves(), SetFor(multiByte));
  std::vector<rtl::KeyEventRecord> fromChunks, fromBytes;
  size_t fed = 0;      // key bytes fed so far
  size_t emitted = 0;  // events taken so far
  size_t pos = 0;

  auto drain = [&](rtl::KeyDecoder& d, std::vector<rtl::KeyEventRecord>& out) {
    rtl::KeyEventRecord e;
    while (d.Take(e)) {
      CheckEvent(e, utf8Text, fed);
      out.push_back(e);
    }
    if (d.HasEvent() || d.EventCount() != 0) Fail("events left after draining", utf8Text, fed);
  };
  auto expire = [&]() {
    chunked.Expire();
    byByte.Expire();
    if (chunked.HoldsPartial() || byByte.HoldsPartial())
      Fail("partial held after Expire", utf8Text, fed);
  };

  while (pos < size) {
    const uint8_t control = data[pos++];
    if (control & 0x80) expire();
    size_t count = control & 0x3F;
    if (count > size - pos) count = size - pos;
    chunked.Feed(data + pos, count);
    chunked.EndOfRead();
    for (size_t i = 0; i < count; ++i) byByte.Feed(data[pos + i]);
    byByte.EndOfRead();
    pos += count;
    fed += count;
    if (control & 0x40) expire();

    const size_t before = fromChunks.size();
    drain(chunked, fromChunks);
    drain(byByte, fromBytes);
    emitted += fromChunks.size() - before;
    // Every event stands for at least one byte of its own.
    if (emitted > fed) Fail("more events than bytes", utf8Text, fed);
    if (fromChunks.size() != fromBytes.size()) Fail("reads and single bytes differ", utf8Text, fed);
    for (size_t i = before; i < fromChunks.size(); ++i)
      if (!SameEvent(fromChunks[i], fromBytes[i]))
        Fail("reads and single bytes differ", utf8Text, fed, fromChunks[i]);
    // Only the events of this step are kept for comparing.
    fromChunks.clear();
    fromBytes.clear();
  }
  expire();
  drain(chunked, fromChunks);
  drain(byByte, fromBytes);
  if (fromChunks.size() != fromBytes.size()) Fail("reads and single bytes differ", utf8Text, fed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool rawTerminal : {false, true}) {
    Run(data, size, false, rawTerminal);
    Run(data, size, true, rawTerminal);
    Run(data, size, false, rawTerminal, true);
  }
  return 0;
}
