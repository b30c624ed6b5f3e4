#pragma once
// Test helpers: plain channels over one end of a pipe.
#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <string>

#include "channels/plain_device.h"
#include "channels/text_output.h"

namespace rtl::testing {

#if defined(_WIN32)
// A plain input channel whose pipe already holds `bytes`; the writer is
// closed, so the channel sees end of input after them. The pipe holds more
// than any test gives it, so the write never waits for the reader.
inline TextRec InputChannelWith(const std::string& bytes) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, nullptr, static_cast<DWORD>(bytes.size()) + (1 << 16))) {
    return TextRec{};
  }
  // A write of nothing would reach the reader as a read of nothing before
  // the end: none is made.
  DWORD written = 0;
  if (!bytes.empty()) {
    WriteFile(writeEnd, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  CloseHandle(writeEnd);
  TextRec t;
  OpenPlain(t, readEnd, FileMode::Input);
  return t;
}

// What the channel has not consumed yet: the rest of its buffer and of its
// handle.
inline std::string Unread(TextRec& t) {
  std::string rest(reinterpret_cast<const char*>(t.Buffer) + t.BufPos, t.BufEnd - t.BufPos);
  char chunk[512];
  DWORD n = 0;
  while (ReadFile(t.Handle, chunk, sizeof chunk, &n, nullptr) && n > 0) rest.append(chunk, n);
  return rest;
}

// Closes the pipe end a channel holds.
inline void ClosePipe(TextRec& t) {
  CloseHandle(t.Handle);
}
#else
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

// Closes the pipe end a channel holds.
inline void ClosePipe(TextRec& t) {
  close(t.Handle);
}
#endif

#if defined(_WIN32)
// A plain output channel into a pipe whose reader the test keeps. The pipe
// holds more than any test writes, so writes never wait for the reader.
struct PipeOutput {
  HANDLE readEnd = nullptr;
  TextRec t;

  PipeOutput() {
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 20)) return;
    OpenPlain(t, writeEnd, FileMode::Output);
  }
  ~PipeOutput() {
    if (readEnd != nullptr) CloseHandle(readEnd);
    if (t.Handle != nullptr) CloseHandle(t.Handle);
  }
  PipeOutput(const PipeOutput&) = delete;
  PipeOutput& operator=(const PipeOutput&) = delete;

  // Writes the buffer out, closes the channel's end, and returns everything
  // that reached the pipe.
  std::string Received() {
    FlushText(t);
    CloseHandle(t.Handle);
    t.Handle = nullptr;
    std::string got;
    char chunk[1024];
    DWORD n = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &n, nullptr) && n > 0) got.append(chunk, n);
    return got;
  }
};
#else
// A plain output channel into a pipe whose reader the test keeps.
struct PipeOutput {
  int readEnd = -1;
  TextRec t;

  PipeOutput() {
    int fds[2];
    if (pipe(fds) != 0) return;
    readEnd = fds[0];
    OpenPlain(t, fds[1], FileMode::Output);
  }
  ~PipeOutput() {
    close(readEnd);
    if (t.Handle >= 0) close(t.Handle);
  }
  PipeOutput(const PipeOutput&) = delete;
  PipeOutput& operator=(const PipeOutput&) = delete;

  // Writes the buffer out, closes the channel's end, and returns everything
  // that reached the pipe.
  std::string Received() {
    FlushText(t);
    close(t.Handle);
    t.Handle = -1;
    std::string got;
    char chunk[1024];
    ssize_t n;
    while ((n = read(readEnd, chunk, sizeof chunk)) > 0) got.append(chunk, static_cast<size_t>(n));
    return got;
  }
};
#endif

}  // namespace rtl::testing
