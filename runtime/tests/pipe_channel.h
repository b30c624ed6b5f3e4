#pragma once
// Test helpers: a plain channel over one end of a pipe.
#include <unistd.h>

#include <string>

#include "plain_device.h"

namespace rtl::testing {

// A plain input channel whose pipe already holds `bytes`; the writer is
// closed, so the channel sees end of input after them.
inline TextRec InputChannelWith(const std::string& bytes) {
  int fds[2];
  if (pipe(fds) != 0) return TextRec{};
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = write(fds[1], bytes.data() + off, bytes.size() - off);
    if (n <= 0) break;
    off += static_cast<size_t>(n);
  }
  close(fds[1]);
  TextRec t;
  OpenPlain(t, fds[0], FileMode::Input);
  return t;
}

// What the channel has not consumed yet: the rest of its buffer and of its
// handle.
inline std::string Unread(TextRec& t) {
  std::string rest(reinterpret_cast<const char*>(t.Buffer) + t.BufPos, t.BufEnd - t.BufPos);
  char chunk[512];
  ssize_t n;
  while ((n = read(t.Handle, chunk, sizeof chunk)) > 0) rest.append(chunk, static_cast<size_t>(n));
  return rest;
}

}  // namespace rtl::testing
