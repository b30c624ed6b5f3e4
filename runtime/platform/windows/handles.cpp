// Standard handles and byte I/O over kernel32. Failures are GetLastError's
// numbers as they are: the run-time's error table is written in them.
#include "platform/windows/win32.h"
#include "platform/handles.h"
#include "platform/os_error.h"
#include "platform/windows/console_state.h"
#include "platform/windows/console_text.h"

namespace rtl {

Handle GetStdHandle(StdHandleKind kind) {
  switch (kind) {
    case StdHandleKind::Input:
      return ::GetStdHandle(STD_INPUT_HANDLE);
    case StdHandleKind::Output:
      return ::GetStdHandle(STD_OUTPUT_HANDLE);
    case StdHandleKind::Error:
      return ::GetStdHandle(STD_ERROR_HANDLE);
  }
  return InvalidHandle;
}

uint32_t WriteHandle(Handle handle, const uint8_t* bytes, uint32_t count, uint32_t& written) {
  // One WriteFile: a blocking file or pipe takes everything or fails, and a
  // console in a Unicode code page may count characters, not bytes, so
  // writing "the rest" again would repeat text. A short count, none at all
  // included, is the caller's to judge: such a console may well report 0.
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return WriteConsoleText(handle, bytes, count, written);
  DWORD done = 0;
  written = 0;
  if (!WriteFile(handle, bytes, count, &done, nullptr)) return GetLastError();
  written = done;
  return 0;
}

uint32_t ReadHandle(Handle handle, uint8_t* bytes, uint32_t capacity, uint32_t& got) {
  DWORD done = 0;
  got = 0;
  if (!ReadFile(handle, bytes, capacity, &done, nullptr)) return GetLastError();
  got = done;
  return 0;
}

bool IsCharacterDevice(Handle handle) {
  return GetFileType(handle) == FILE_TYPE_CHAR;
}

bool IsUnicodeConsole(Handle handle) {
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) return false;
  switch (GetConsoleOutputCP()) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65000:
    case 65001:
      return true;
    default:
      return false;
  }
}

void IgnoreWriteSignals() {
  // Windows raises no signal for a closed pipe: WriteFile fails with
  // ERROR_NO_DATA, an ordinary write failure. What start-up asks of the
  // platform's signals here is for Ctrl-C to end every program as Windows
  // ends it (under Wine it would otherwise end with status 0).
  GiveConsoleBackOnControlC();
}

void ExitProcess(int32_t code) {
  GiveConsoleBack();
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace rtl
