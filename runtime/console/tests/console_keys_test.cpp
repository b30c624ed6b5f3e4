// The Windows console's key events: key records as Wine's console gives
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/code_page_437.h"
#include "console/console_keys.h"
#include "console/virtual_keys.h"

namespace rtl {
namespace {

bool Cp437Byte(char16_t character, uint8_t& byte) {
  return Cp437ByteOf(character, byte);
}

struct ConsoleKeyCase {
  const char* name;
  ConsoleKey given;
  bool isKey;
  uint8_t ch;  // the character of the event made
};

TEST(ConsoleKeys, PutsRightWhatWinesConsoleReportsDifferently) {
  const ConsoleKeyCase cases[] = {
      {"a letter", {true, 1, 'A', 30, u'a', 0}, true, 'a'},
      {"Enter", {true, 1, VK_RETURN, 28, 13, 0}, true, 13},
      {"Esc with character 0", {true, 1, VK_ESCAPE, 1, 0, 0}, true, 27},
      {"Esc released", {false, 1, VK_ESCAPE, 1, 0, 0}, true, 27},
      {"Home as VK_HOME", {true, 1, VK_HOME, 71, 0, 0}, true, 0},
      {"Alt alone", {true, 1, VK_MENU, 56, 0, LEFT_ALT_PRESSED}, true, 0},
      {"ESC[1~ or ESC[4~: no key", {true, 1, 0, 0, 0, 0}, false, 0},
      {"its release", {false, 1, 0, 0, 0, 0}, false, 0},
  };
  for (const ConsoleKeyCase& c : cases) {
    ConsoleKeys keys(Cp437Byte);
    KeyEventRecord event;
    ASSERT_EQ(keys.Take(c.given, event), c.isKey) << c.name;
    if (!c.isKey) continue;
    EXPECT_EQ(event.AsciiChar, c.ch) << c.name;
    EXPECT_EQ(event.KeyDown, c.given.KeyDown) << c.name;
    EXPECT_EQ(event.VirtualKeyCode, c.given.VirtualKeyCode) << c.name;
    EXPECT_EQ(event.VirtualScanCode, c.given.VirtualScanCode) << c.name;
    EXPECT_EQ(event.ControlKeyState, c.given.ControlKeyState) << c.name;
  }
}

struct TypedCase {
  const char* name;
  std::vector<ConsoleKey> records;
  std::vector<uint8_t> typed;  // the characters of the key-down events made
};

constexpr uint16_t kVkOem6 = 0xDD;  // the acute accent's key of a German keyboard
constexpr uint16_t kVkOem5 = 0xDC;  // its circumflex's

bool IsModifier(uint16_t vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

ConsoleKey Down(uint16_t vk, uint16_t scan, char16_t ch, uint32_t state = 0) {
  return ConsoleKey{true, 1, vk, scan, ch, state};
}
ConsoleKey Up(uint16_t vk, uint16_t scan, char16_t ch = 0) {
  return ConsoleKey{false, 1, vk, scan, ch, 0};
}

TEST(ConsoleKeys, TypeTheCharactersTheyStandForInTheDriversCodePage) {
  const TypedCase cases[] = {
      // The console's input code page plays no part: the record's Unicode
      // character is the driver's byte, here code page 437's.
      {"a character above 127", {Down('E', 18, u'\u00E9')}, {0x82}},
      {"one the driver's code page lacks types nothing",
       {Down('E', 18, u'\u20AC', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), Down('X', 45, u'x')},
       {'x'}},
      // A dead key types nothing itself; the console gives the letter it
      // composes in the next key's record.
      {"a dead key, the console composing",
       {Down(kVkOem6, 13, 0), Up(kVkOem6, 13), Down('E', 18, u'\u00E9'), Up('E', 18)},
       {0x82}},
      {"Shift between the accent and a capital",
       {Down(kVkOem6, 13, 0), Down(VK_SHIFT, 42, 0, SHIFT_PRESSED),
        Down('E', 18, u'\u00C9', SHIFT_PRESSED)},
       {0x90}},
      {"a dead key pressed twice: the accent itself",
       {Down(kVkOem5, 41, 0), Down(kVkOem5, 41, u'^')},
       {'^'}},
      // Not dead keys: Ctrl with a character key, and keys that type no
      // character.
      {"Ctrl-2 types NUL, as an extended key", {Down('2', 3, 0, LEFT_CTRL_PRESSED)}, {0}},
      {"an arrow", {Down(VK_LEFT, 75, 0, ENHANCED_KEY), Down('A', 30, u'a')}, {0, 'a'}},
  };
  for (const TypedCase& c : cases) {
    ConsoleKeys keys(Cp437Byte);
    std::vector<uint8_t> typed;
    for (const ConsoleKey& record : c.records) {
      KeyEventRecord event;
      if (keys.Take(record, event) && event.KeyDown && !IsModifier(event.VirtualKeyCode)) {
        typed.push_back(event.AsciiChar);
      }
    }
    EXPECT_EQ(typed, c.typed) << c.name;
  }
}

}  // namespace
}  // namespace rtl
