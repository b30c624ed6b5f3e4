// The Windows console's key events: key records as Wine's console gives
// them, and the bytes of a standard input that is no console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_keys.h"
#include "console/virtual_keys.h"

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

}  // namespace
}  // namespace rtl
