#pragma once
// Standard handles, byte I/O and the end of the process. Failures come back
// as the system error numbers of os_error.h, which the run-time maps into
// I/O results.
#include <cstdint>

namespace rtl {

// The platform's own handle: a file descriptor on POSIX, a kernel32 HANDLE
// on Windows (spelled here without <windows.h>). A text channel holds one.
#if defined(_WIN32)
using Handle = void*;
inline Handle const InvalidHandle = reinterpret_cast<Handle>(static_cast<intptr_t>(-1));
#else
using Handle = int;
constexpr Handle InvalidHandle = -1;
#endif

enum class StdHandleKind { Input, Output, Error };
// The same value on every call for the same kind.
Handle GetStdHandle(StdHandleKind kind);

// Writes all `count` bytes unless an error stops it; `written` tells how many
// went out. A write that is interrupted or would block is retried, never
// reported. Returns 0 on success or a system error number; a write that
// takes nothing and names no error is ERROR_WRITE_FAULT.
uint32_t WriteHandle(Handle handle, const uint8_t* bytes, uint32_t count, uint32_t& written);

// One read of at most `capacity` bytes; `got` is 0 at end of input.
// Returns 0 on success or a system error number; a broken pipe is
// ERROR_BROKEN_PIPE, which readers take as end of input.
uint32_t ReadHandle(Handle handle, uint8_t* bytes, uint32_t capacity, uint32_t& got);

// A character device in the sense of a file type: a console or terminal,
// the null device, a full device, a serial line.
bool IsCharacterDevice(Handle handle);

// A console whose character set is a Unicode encoding: a short write to it
// still counts as complete, since characters and bytes differ there.
bool IsUnicodeConsole(Handle handle);

// After it, a closed pipe or a file-size limit is an ordinary write failure
// (ERROR_NO_DATA, ERROR_DISK_FULL), never the end of the process. Called
// once at start-up.
void IgnoreWriteSignals();

// Ends the process with `code` as its status, giving back first what the
// platform holds (a terminal's modes). Nothing of the program runs after it.
// (The Windows side reaches kernel32's function of the same name as
// ::ExitProcess.)
[[noreturn]] void ExitProcess(int32_t code);

}  // namespace rtl
