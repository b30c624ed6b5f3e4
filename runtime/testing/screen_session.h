#pragma once
// Test helpers: the screen driver started on an in-memory console, with
// Output and Input attached to it, for the life of a scope.
#include <string>
#include <string_view>

#include "channels/text_input.h"
#include "channels/text_output.h"
#include "errors/run_error.h"
#include "screen/keyboard.h"
#include "screen/line_editor.h"
#include "screen/screen_driver.h"
#include "testing/memory_console.h"

namespace rtl::testing {

class ScreenSession {
 public:
  explicit ScreenSession(Console& console) : scope_(console) {
    InOutRes = 0;
    CrtStart();
  }

 private:
  ActiveConsoleScope scope_;
};

// Text written to Output as one output statement.
inline void Write(std::string_view text) {
  WriteText(Output, text);
  FinishWrite(Output);
}

// One refill of Input: the bytes the line editor hands over.
inline std::string ReadLine() {
  CrtRead(Input);
  return std::string(reinterpret_cast<const char*>(Input.Buffer), Input.BufEnd);
}

}  // namespace rtl::testing
