// Fuzzes the screen driver's output: text of any bytes written to Output in
// statements of any length (each a batch, long ones in several), line
// endings, GotoXY anywhere, ClrEol and ClrScr, on a window of any size
// anywhere in a screen buffer. The console stops the run when a cell outside
// the window is touched or the cursor leaves it; after every operation each
// cell and the cursor must be as the window model has them, so wrapping,
// the scroll at the bottom row and BS, LF, CR and BEL are all checked.
//
// Input: the layout bytes (see window_model.h), then operations: an
// operation byte, and for a write a length byte and that many bytes of text.
#include <cstdint>
#include <string_view>

#include "channels/text_output.h"
#include "errors/run_error.h"
#include "screen/screen_driver.h"
#include "window_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::Layout layout = fuzzing::TakeLayout(data, size);
  fuzzing::WindowWatch console(layout);
  rtl::testing::ActiveConsoleScope scope(console);
  rtl::InOutRes = 0;
  rtl::CrtStart();
  fuzzing::WindowModel model(layout);

  auto next = [&]() -> uint8_t {
    if (size == 0) return 0;
    --size;
    return *data++;
  };
  while (size > 0) {
    const uint8_t op = next();
    switch (op % 8) {
      case 5: {
        const uint8_t x = next(), y = next();
        rtl::GotoXY(x, y);
        model.GotoXY(x, y);
        break;
      }
      case 6:
        rtl::ClrEol();
        model.ClrEol();
        break;
      case 7:
        // Rarely: a cleared window forgets most of what the input drew.
        if (op & 0x80) {
          rtl::ClrScr();
          model.ClrScr();
        }
        break;
      default: {
        size_t length = next();
        if (length > size) length = size;
        const std::string_view text(reinterpret_cast<const char*>(data), length);
        data += length;
        size -= length;
        rtl::WriteText(rtl::Output, text);
        for (char c : text) model.Byte(static_cast<uint8_t>(c));
        if (op & 0x40) {
          rtl::FinishLine(rtl::Output);
          model.Byte(13);
          model.Byte(10);
        } else {
          rtl::FinishWrite(rtl::Output);
        }
        break;
      }
    }
    if (rtl::InOutRes != 0) fuzzing::Fail("the driver left a pending result", 0, 0);
    model.Compare(console);
  }
  return 0;
}
