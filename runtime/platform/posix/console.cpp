#include "console/console.h"

#include "platform/handles.h"
#include "platform/posix/terminal_console.h"

namespace rtl {

namespace {

Console* installed = nullptr;

}  // namespace

Console& ActiveConsole() {
  if (installed != nullptr) return *installed;
  // Made on first use, so a program that never draws never touches the
  // terminal's modes; it lives until the process ends.
  static Console* terminal =
      new TerminalConsole(GetStdHandle(StdHandleKind::Input), GetStdHandle(StdHandleKind::Output));
  return *terminal;
}

void SetActiveConsole(Console* console) {
  installed = console;
}

}  // namespace rtl
