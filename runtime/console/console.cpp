#include "console/console.h"

#include "platform/handles.h"
#include "platform/system_console.h"

namespace rtl {

namespace {

Console* installed = nullptr;

}  // namespace

Console& ActiveConsole() {
  if (installed != nullptr) return *installed;
  // Made on first use, so a program that never draws never touches the
  // console's modes; it lives until the process ends.
  static Console* system =
      MakeSystemConsole(GetStdHandle(StdHandleKind::Input), GetStdHandle(StdHandleKind::Output));
  return *system;
}

void SetActiveConsole(Console* console) {
  installed = console;
}

}  // namespace rtl
