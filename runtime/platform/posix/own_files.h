#pragma once
// The run-time's own files (the program read for its line information, its
// debug file, the stack's map, the libraries a report loads, locale,
// character set and terminal descriptions) never take descriptor 0, 1 or 2.
// A program started with one of those closed must find it closed whenever
// it writes or reads there, never one of our files in its place. Each is
// opened close-on-exec as well.
#include <iconv.h>
#include <locale.h>

namespace rtl {

// `path` opened with `flags` for the run-time's own use: close-on-exec, and
// on a descriptor above 2. -1 when it cannot be opened.
int OpenOwnFile(const char* path, int flags);

// While one lives, each standard descriptor that is closed holds a stand-in
// opened with O_PATH, which reads and writes nothing (read, write and ioctl
// fail on it with EBADF, as on a closed descriptor), so whatever the C
// library or libdw opens meanwhile lands above 2. The stand-ins are closed
// again at its end. Nothing may be read or written on the standard
// descriptors while one lives.
class StandardDescriptorsHeld {
 public:
  StandardDescriptorsHeld();
  ~StandardDescriptorsHeld();
  StandardDescriptorsHeld(const StandardDescriptorsHeld&) = delete;
  StandardDescriptorsHeld& operator=(const StandardDescriptorsHeld&) = delete;

 private:
  bool held_[3] = {};
};

// newlocale and iconv_open read the C library's locale and conversion files.
locale_t NewLocale(int mask, const char* name, locale_t base);
iconv_t IconvOpen(const char* to, const char* from);

}  // namespace rtl
