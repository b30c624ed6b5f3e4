#include "console/byte_keys.h"

namespace rtl {

namespace {

constexpr size_t kReadChunk = 4096;

}  // namespace

void ByteKeys::ReadWhenEmpty() {
  if (ended_ || decoder_.HasEvent()) return;
  uint8_t bytes[kReadChunk];
  long got = read_(bytes, sizeof bytes);
  if (got > 0) {
    decoder_.Feed(bytes, static_cast<size_t>(got));
  } else if (got < 0) {
    ended_ = true;
    decoder_.Expire();  // a lone Esc is the Esc key, a sequence cut short is dropped
  }
}

size_t ByteKeys::Count() {
  ReadWhenEmpty();
  return decoder_.EventCount();
}

bool ByteKeys::Take(KeyEventRecord& event) {
  ReadWhenEmpty();
  return decoder_.Take(event);
}

bool ByteKeys::Ended() {
  ReadWhenEmpty();
  return ended_ && !decoder_.HasEvent();
}

}  // namespace rtl
