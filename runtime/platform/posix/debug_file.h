#pragma once
// The program's separate debug file, where a distribution's packaging puts
// it: a stripped program keeps only a build ID, and its debug information
// lives in lib/debug/.build-id/<first byte>/<the other bytes>.debug.
#include <cstddef>

namespace rtl {

// Opens the separate debug file of the running program and returns its
// descriptor, with its path in `path` (`size` bytes at most); -1 when there
// is none. It looks beside the program's own install prefix first (a
// program in <prefix>/bin has its file under <prefix>/lib/debug), then in
// /usr/lib/debug. Local files only. Allocates nothing, so a report from a
// fault handler may use it.
int OpenSeparateDebugFile(char* path, size_t size);

}  // namespace rtl
