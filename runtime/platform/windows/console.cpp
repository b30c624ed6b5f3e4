#include "console/console.h"

#include "platform/handles.h"
#include "platform/windows/windows_console.h"

namespace rtl {

namespace {

Console* installed = nullptr;

}  // namespace

Console& ActiveConsole() {
  if (installed != nullptr) return *installed;
  // Made on first use; it lives until the process ends.
  static Console* console =
      new WindowsConsole(GetStdHandle(StdHandleKind::Input), GetStdHandle(StdHandleKind::Output));
  return *console;
}

void SetActiveConsole(Console* console) {
  installed = console;
}

}  // namespace rtl
