// The character a cell of the Windows console shows for a byte.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/windows/windows_console.h"

namespace rtl {
namespace {

struct CellCase {
  uint8_t byte;
  uint32_t codePage;
  wchar_t shown;
};

TEST(CellCharacter, ControlBytesShowAsGlyphsNeverAsControls) {
  const CellCase cases[] = {
      {'A', 437, L'A'},       {0xC9, 437, L'\u2554'},   // a frame's corner
      {0xCD, 437, L'\u2550'}, {0xC9, 1252, L'\u00C9'},  // the same byte in the ANSI code page
      {0x01, 437, L'\u263A'}, {0x1B, 437, L'\u2190'},
      {0x7F, 437, L'\u2302'}, {0x01, 1252, L'\u263A'},  // a code page without glyphs: the PC's
      {0x00, 437, L' '},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(CellCharacter(c.byte, c.codePage)),
              static_cast<uint32_t>(c.shown))
        << "byte " << int(c.byte) << " in code page " << c.codePage;
  }
  for (int b = 0; b < 32; ++b) {
    EXPECT_GE(static_cast<uint32_t>(CellCharacter(static_cast<uint8_t>(b), 437)), 32u) << b;
  }
}

}  // namespace
}  // namespace rtl
