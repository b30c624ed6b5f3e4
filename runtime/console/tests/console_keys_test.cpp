// The Windows console's key events: key records as Wine's console gives
// them.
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

}  // namespace
}  // namespace rtl
