#include "platform/handles.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#if defined(__SANITIZE_ADDRESS__)
#define RTL_LEAK_CHECK_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RTL_LEAK_CHECK_AT_EXIT 1
#endif
#endif
#ifdef RTL_LEAK_CHECK_AT_EXIT
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/posix/errno_errors.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_modes.h"

namespace rtl {

Handle GetStdHandle(StdHandleKind kind) {
  switch (kind) {
    case StdHandleKind::Input:
      return STDIN_FILENO;
    case StdHandleKind::Output:
      return STDOUT_FILENO;
    case StdHandleKind::Error:
      return STDERR_FILENO;
  }
  return InvalidHandle;
}

namespace {

// A non-blocking handle that has no room or no data yet: wait until it has.
void WaitUntilReady(Handle handle, short events) {
  pollfd p{handle, events, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

uint32_t WriteHandle(Handle handle, const uint8_t* bytes, uint32_t count, uint32_t& written) {
  written = 0;
  while (written < count) {
    ssize_t n = write(handle, bytes + written, count - written);
    if (n > 0) {
      written += static_cast<uint32_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitUntilReady(handle, POLLOUT);
    } else {
      // A write that takes nothing and reports no error would loop for ever.
      return n == 0 ? ERROR_WRITE_FAULT : SystemErrorFromErrno(errno, IoDirection::Write);
    }
  }
  return 0;
}

uint32_t ReadHandle(Handle handle, uint8_t* bytes, uint32_t capacity, uint32_t& got) {
  got = 0;
  for (;;) {
    ssize_t n = read(handle, bytes, capacity);
    if (n >= 0) {
      got = static_cast<uint32_t>(n);
      return 0;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitUntilReady(handle, POLLIN);
      continue;
    }
    return SystemErrorFromErrno(errno, IoDirection::Read);
  }
}

bool IsCharacterDevice(Handle handle) {
  struct stat st;
  return fstat(handle, &st) == 0 && S_ISCHR(st.st_mode);
}

bool IsUnicodeConsole(Handle handle) {
  return isatty(handle) && TerminalCharsetIsUtf8();
}

void IgnoreWriteSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void ExitProcess(int32_t code) {
  // A terminal in raw mode is given back as it was found, however the
  // program ends.
  RestoreTerminal();
#ifdef RTL_LEAK_CHECK_AT_EXIT
  // The exit skips the leak check a sanitizer build makes at a normal exit.
  __lsan_do_leak_check();
#endif
  _exit(code);
}

}  // namespace rtl
