#include "platform/posix/own_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace rtl {

namespace {

constexpr int kLastStandardDescriptor = 2;

bool IsClosed(int fd) {
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

StandardDescriptorsHeld::StandardDescriptorsHeld() {
  const int savedErrno = errno;
  // Filled in ascending order, each closed one is the lowest free number
  // when its turn comes.
  for (int fd = 0; fd <= kLastStandardDescriptor; ++fd) {
    if (!IsClosed(fd)) continue;
    int standIn = open("/", O_PATH | O_CLOEXEC);
    if (standIn == fd) {
      held_[fd] = true;
    } else if (standIn >= 0) {
      close(standIn);
    }
  }
  errno = savedErrno;
}

StandardDescriptorsHeld::~StandardDescriptorsHeld() {
  const int savedErrno = errno;
  for (int fd = 0; fd <= kLastStandardDescriptor; ++fd) {
    if (held_[fd]) close(fd);
  }
  errno = savedErrno;
}

int OpenOwnFile(const char* path, int flags) {
  int fd;
  {
    StandardDescriptorsHeld held;
    fd = open(path, flags | O_CLOEXEC);
  }
  if (fd < 0 || fd > kLastStandardDescriptor) return fd;
  // No stand-in could be made: the file moves up.
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, kLastStandardDescriptor + 1);
  close(fd);
  return moved;
}

locale_t NewLocale(int mask, const char* name, locale_t base) {
  StandardDescriptorsHeld held;
  return newlocale(mask, name, base);
}

iconv_t IconvOpen(const char* to, const char* from) {
  StandardDescriptorsHeld held;
  return iconv_open(to, from);
}

}  // namespace rtl
