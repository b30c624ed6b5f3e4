#pragma once
// The keys of a standard input that is no console, a pipe or a file, by one
// rule on every platform (the manual pages state it): the bytes are read as
// a terminal would send them, with no clock and no Alt. CR, LF and CR LF are
// each one Enter; BS and DEL are Backspace; NUL types nothing; Tab and the
// other control bytes are their Ctrl keys; a byte from 128 up is a character
// of its own. An Esc before a byte from 32 to 126 begins an escape sequence:
// one that names a key (the arrows, Home, End ...) is that key, any other is
// dropped whole. An Esc before anything else, or at the end of the input, is
// the Esc key; a sequence the end cuts short is dropped.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "console/console.h"
#include "console/key_decoder.h"

namespace rtl {

class ByteKeys {
 public:
  // Reads at most `capacity` bytes into `bytes`: how many it read, 0 when
  // none are there yet (a reader that waits for them never gives 0), -1 at
  // the end of the input (or when it can't be read: no key will ever come).
  using Reader = std::function<long(uint8_t* bytes, size_t capacity)>;

  explicit ByteKeys(Reader read) : read_(std::move(read)) {}

  // The keys decoded and not taken yet. More is read only once they have
  // all been taken: a file as large as /dev/zero is never read whole.
  size_t Count();
  // The oldest key; false when there is none yet.
  bool Take(KeyEventRecord& event);
  // The input has ended and every key has been taken.
  bool Ended();
  // A key is decoded and waiting, without reading.
  bool HasKey() const { return decoder_.HasEvent(); }

 private:
  void ReadWhenEmpty();

  Reader read_;
  KeyDecoder decoder_;  // as from a file: reads mean nothing, and no clock
  bool ended_ = false;
};

}  // namespace rtl
