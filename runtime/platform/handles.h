#pragma once
// Standard handles and byte I/O. Handles are file descriptors; failures come
// back as the system error numbers the run-time maps into I/O results
// (see os_error.h).
#include <cstdint>

namespace rtl {

using Handle = int;
constexpr Handle InvalidHandle = -1;

enum class StdHandleKind { Input, Output, Error };
Handle GetStdHandle(StdHandleKind kind);

// Writes all `count` bytes unless an error stops it; `written` tells how many
// went out. Retries on EINTR and waits while the handle would block.
// Returns 0 on success or a system error number.
uint32_t WriteHandle(Handle handle, const uint8_t* bytes, uint32_t count, uint32_t& written);

// One read of at most `capacity` bytes; `got` is 0 at end of input.
// Returns 0 on success or a system error number; a broken pipe is
// ERROR_BROKEN_PIPE, which readers take as end of input.
uint32_t ReadHandle(Handle handle, uint8_t* bytes, uint32_t capacity, uint32_t& got);

// A character device in the sense of a file type: a terminal, /dev/null,
// /dev/full, a serial line.
bool IsCharacterDevice(Handle handle);

// A terminal whose character set is a Unicode encoding: a short write to it
// still counts as complete, since characters and bytes differ there.
bool IsUnicodeConsole(Handle handle);

// Ignores SIGPIPE and SIGXFSZ, so that a closed pipe or a file-size limit is
// an ordinary write failure.
void IgnoreWriteSignals();

[[noreturn]] void ExitProcess(int32_t code);

}  // namespace rtl
