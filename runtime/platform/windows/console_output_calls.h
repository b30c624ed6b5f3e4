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
  explicit ConsoleOutputCalls(Handle output) : output_(output) {}

  bool GetScreenBufferInfo(ScreenBufferInfo& info) override;
  bool SetCursorPosition(Coord cell) override;
  bool WriteCharacters(const uint8_t* bytes, uint32_t count, Coord first,
                       uint32_t codePage) override;
  bool WriteAttributes(const uint16_t* attributes, uint32_t count, Coord first) override;
  bool FillCharacter(uint8_t ch, uint32_t count, Coord first, uint32_t codePage) override;
  bool FillAttribute(uint16_t attribute, uint32_t count, Coord first) override;
  bool ScrollBuffer(SmallRect source, SmallRect clip, Coord destination, uint8_t fillChar,
                    uint16_t fillAttribute, uint32_t codePage) override;
  uint32_t GetOutputCP() override;
  bool SetOutputCP(uint32_t codePage) override;

 private:
  Handle output_;
  uint32_t lastAnswer_ = 0;  // of GetOutputCP: the page a switch leaves
};

}  // namespace rtl
