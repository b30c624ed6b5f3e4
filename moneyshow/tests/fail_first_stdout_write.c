// Test helper, preloaded into a program: its first write to standard output
// fails as on a full disk, every later one goes through. So the program's
// Output channel fails while the report it then writes on StdOut, the same
// handle through another buffer, still arrives.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

static int failed;

ssize_t write(int fd, const void* buffer, size_t count) {
  static ssize_t (*real_write)(int, const void*, size_t);
  if (real_write == NULL)
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (fd == STDOUT_FILENO && !failed) {
    failed = 1;
    errno = ENOSPC;
    return -1;
  }
  return real_write(fd, buffer, count);
}
