/*
 * Moves bytes between a text channel's buffer and its handle, and turns system errors into I/O
 * results. OpenPlain chooses the transfer routine by mode and stores it in the record; the
 * transfers report failure through InOutRes, not by a return value.
 */
#include "channels/plain_device.h"

#include "channels/io_results.h"
#include "console/console.h"
#include "platform/os_error.h"
#include "profile.h"

namespace rtl {

bool CountsAsCharacterDevice(Handle handle) {
  if (ActiveProfile().CharDevice == CharDeviceRule::StandardHandle) {
    return handle == GetStdHandle(StdHandleKind::Input) ||
           handle == GetStdHandle(StdHandleKind::Output) ||
           handle == GetStdHandle(StdHandleKind::Error);
  }
  return IsCharacterDevice(handle);
}

namespace {

void PlainClose(TextRec& t) {
  t.Mode = FileMode::Closed;
}

}  // namespace

uint16_t IoResultFromSystemError(uint32_t error) {
  if (error >= FirstDeviceError && error <= LastDeviceError) {
    return static_cast<uint16_t>(error + DeviceErrorResultOffset);
  }
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_ALREADY_EXISTS:
      return AccessDeniedResult;
    case ERROR_DISK_FULL:
      return DiskFullResult;
    case ERROR_FILENAME_EXCED_RANGE:
      return ActiveProfile().FilenameTooLongResult;
    default:
      // Only the low 16 bits are kept: error 2 stays 2, and 65538 would also give 2.
      return static_cast<uint16_t>(error & 0xFFFF);
  }
}

void PlainWriteOut(TextRec& t) {
  if (t.BufPos == 0) return;
  // Drawing that waits for its frame goes out first, whatever the handle:
  // standard error may be the same terminal.
  ShowPendingFrame();
  uint32_t written = 0;
  uint32_t error = WriteHandle(t.Handle, t.Buffer, t.BufPos, written);
  if (error != 0) InOutRes = IoResultFromSystemError(error);
  // A Unicode terminal may count characters where bytes were asked for.
  if (written < t.BufPos && error == 0 && IsUnicodeConsole(t.Handle)) written = t.BufPos;
  // Tested after the error mapping, so a short count replaces the result set there.
  if (written != t.BufPos) InOutRes = DiskFullResult;
  // The buffer is emptied even after a failure, so the next write-out does not send these bytes
  // again.
  t.BufPos = 0;
}

void PlainRefill(TextRec& t) {
  uint32_t got = 0;
  uint32_t error = ReadHandle(t.Handle, t.Buffer, TextBufSize, got);
  t.BufEnd = got;
  t.BufPos = 0;
  // A broken pipe means the writer has closed its end, which counts as end of input.
  if (error != 0 && error != ERROR_BROKEN_PIPE) InOutRes = IoResultFromSystemError(error);
}

void OpenPlain(TextRec& t, Handle handle, FileMode mode) {
  // Resets the whole record, so it must come before the fields are set.
  t = TextRec{};
  t.Handle = handle;
  t.Mode = mode;
  t.OpenFunc = nullptr;
  t.CloseFunc = PlainClose;
  if (mode == FileMode::Input) {
    t.InOutFunc = PlainRefill;
  } else {
    t.InOutFunc = PlainWriteOut;
    if (CountsAsCharacterDevice(handle)) t.FlushFunc = PlainWriteOut;
  }
}

}  // namespace rtl
