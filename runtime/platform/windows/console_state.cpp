#include "platform/windows/win32.h"
#include "platform/windows/console_state.h"

#include <atomic>
#include <csignal>

namespace rtl {

namespace {

// 0 until the code page first changes. Read by the control handler, which
// runs on a thread of its own.
std::atomic<uint32_t> foundOutputCP{0};

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      // The end Windows gives a program that has no handler of its own:
      // status STATUS_CONTROL_C_EXIT. (Wine's own handling would end the
      // program with status 0, as if it had succeeded.) The process ends at
      // once, every thread with it: this handler runs on a thread of its
      // own, and an ExitProcess from here, with the program's thread in the
      // middle of a console call, now and then had Wine kill the process
      // instead (status 137 on the terminal, about one Ctrl-C in ten).
      GiveConsoleBack();
      ::TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      GiveConsoleBack();
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void NoteFoundOutputCP(uint32_t found) {
  uint32_t none = 0;
  foundOutputCP.compare_exchange_strong(none, found);
}

void GiveConsoleBack() {
  uint32_t found = foundOutputCP.load();
  if (found != 0 && GetConsoleOutputCP() != found) SetConsoleOutputCP(found);
}

void GiveConsoleBackOnControlC() {
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  // abort(), where a C++ exception nothing catches ends a program that
  // does not report one: the console comes back before the process ends.
  std::signal(SIGABRT, [](int) { GiveConsoleBack(); });
}

}  // namespace rtl
