// The Windows console's own pieces: key records as Wine's console gives
// them, the bytes of a standard input that is no console, and the character
// a cell shows for a byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_keys.h"
#include "console/virtual_keys.h"
#include "platform/windows/windows_console.h"

namespace rtl {
namespace {

struct ConsoleKeyCase {
  const char* name;
  ConsoleKey given;
  bool isKey;
  uint8_t ch;  // the character of the event made
};

TEST(KeyEventFromConsole, PutsRightWhatWinesConsoleReportsDifferently) {
  const ConsoleKeyCase cases[] = {
      {"a letter", {true, 1, 'A', 30, 'a', 0}, true, 'a'},
      {"Enter", {true, 1, VK_RETURN, 28, 13, 0}, true, 13},
      {"Esc with character 0", {true, 1, VK_ESCAPE, 1, 0, 0}, true, 27},
      {"Esc released", {false, 1, VK_ESCAPE, 1, 0, 0}, true, 27},
      {"Home as VK_HOME", {true, 1, VK_HOME, 71, 0, 0}, true, 0},
      {"Alt alone", {true, 1, VK_MENU, 56, 0, LEFT_ALT_PRESSED}, true, 0},
      {"ESC[1~ or ESC[4~: no key", {true, 1, 0, 0, 0, 0}, false, 0},
      {"its release", {false, 1, 0, 0, 0, 0}, false, 0},
  };
  for (const ConsoleKeyCase& c : cases) {
    KeyEventRecord event;
    ASSERT_EQ(KeyEventFromConsole(c.given, event), c.isKey) << c.name;
    if (!c.isKey) continue;
    EXPECT_EQ(event.AsciiChar, c.ch) << c.name;
    EXPECT_EQ(event.KeyDown, c.given.KeyDown) << c.name;
    EXPECT_EQ(event.VirtualKeyCode, c.given.VirtualKeyCode) << c.name;
    EXPECT_EQ(event.VirtualScanCode, c.given.VirtualScanCode) << c.name;
    EXPECT_EQ(event.ControlKeyState, c.given.ControlKeyState) << c.name;
  }
}

struct ByteKeysCase {
  std::string bytes;
  std::vector<uint8_t> characters;  // of the keys, in order
};

TEST(ByteKeys, EachByteTypesItsKey) {
  const ByteKeysCase cases[] = {
      {"ab", {'a', 'b'}},
      {"3\r\n", {'3', 13}},
      {"3\n", {'3', 13}},
      {"3\r", {'3', 13}},
      {"\r\r\n\n", {13, 13, 13}},
      {"\n\r", {13, 13}},
      {std::string("a\0b", 3), {'a', 'b'}},
      {"\x1b[D", {27, '[', 'D'}},
      {"\b\t\x1a\xc9", {8, 9, 26, 0xC9}},
  };
  for (const ByteKeysCase& c : cases) {
    ByteKeys keys;
    keys.Feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    std::vector<uint8_t> got;
    KeyEventRecord event;
    while (keys.Take(event)) {
      EXPECT_TRUE(event.KeyDown);
      got.push_back(event.AsciiChar);
    }
    EXPECT_EQ(got, c.characters) << testing::PrintToString(c.bytes);
  }
}

TEST(ByteKeys, TheKeysThatByteStandsForCarryTheirScanCodes) {
  // The keyboard decodes Enter by its scan code when Ctrl or Alt is held;
  // the named keys must look like the keyboard's own.
  ByteKeys keys;
  const uint8_t bytes[] = {13, 8, 9, 27};
  keys.Feed(bytes, sizeof bytes);
  const uint16_t expected[][2] = {{VK_RETURN, 28}, {VK_BACK, 14}, {VK_TAB, 15}, {VK_ESCAPE, 1}};
  for (const auto& e : expected) {
    KeyEventRecord event;
    ASSERT_TRUE(keys.Take(event));
    EXPECT_EQ(event.VirtualKeyCode, e[0]);
    EXPECT_EQ(event.VirtualScanCode, e[1]);
  }
  KeyEventRecord none;
  EXPECT_FALSE(keys.Take(none));
}

TEST(ByteKeys, ACrAtTheEndOfOneReadAndAnLfAtTheStartOfTheNextAreOneEnter) {
  ByteKeys keys;
  const uint8_t first[] = {'1', 13};
  const uint8_t second[] = {10, '2'};
  keys.Feed(first, sizeof first);
  keys.Feed(second, sizeof second);
  EXPECT_EQ(keys.Count(), 3u);
}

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
