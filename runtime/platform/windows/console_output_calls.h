#pragma once
// The console frame's calls (console/console_calls.h) on a Windows console
// screen buffer: each is one kernel32 call on the handle. Bytes 0 to 31 and
// 127 go in as the glyphs the cells show for them (CellCharacter), through
// the calls' wide-character forms.
#include "console/console_calls.h"
#include "platform/handles.h"

namespace rtl {

class ConsoleOutputCalls final : public ConsoleCalls {
 public:
  explicit ConsoleOutputCalls(Handle output);

  CONSOLE_CALLS;

 private:
  Handle output_;
  // Only a console's own code page is ever switched: Windows answers the
  // console's page even where standard output is redirected, and switching
  // it then would change the user's console for nothing drawn.
  bool isConsole_;
  uint32_t lastAnswer_ = 0;  // of GetOutputCP: the page a switch leaves
};

}  // namespace rtl
