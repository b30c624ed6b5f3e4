#include "console/console.h"

#include "platform/handles.h"
#include "platform/system_console.h"

namespace rtl {

namespace {

Console* installed = nullptr;
// The platform's console, once made.
Console* systemConsole = nullptr;

}  // namespace

Console& ActiveConsole() {
  if (installed != nullptr) return *installed;
  // Made on first use, so a program that never draws never touches the
  // console's modes; it lives until the process ends.
  if (systemConsole == nullptr) {
    systemConsole =
        MakeSystemConsole(GetStdHandle(StdHandleKind::Input), GetStdHandle(StdHandleKind::Output));
  }
  return *systemConsole;
}

void SetActiveConsole(Console* console) {
  installed = console;
}

void ShowPendingFrame() {
  if (systemConsole != nullptr) systemConsole->ShowFrame(false);
}

void ShowLastFrame() {
  if (systemConsole != nullptr) systemConsole->ShowFrame(true);
}

}  // namespace rtl
