#include "platform/windows/win32.h"
#include "platform/windows/console_state.h"

#include <atomic>

namespace rtl {

namespace {

// 0 until the code page first changes. Read by the control handler, which
// runs on a thread of its own.
std::atomic<uint32_t> foundOutputCP{0};

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      // The end Windows gives a program that has no handler of its own.
      // (Wine's own handling would end the program with status 0, as if
      // it had succeeded.)
      GiveConsoleBack();
      ::ExitProcess(STATUS_CONTROL_C_EXIT);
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
}

}  // namespace rtl
