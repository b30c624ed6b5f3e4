// The console contract held against the in-memory console: the fake every
// driver test runs on must do what the real consoles do.
#include "testing/console_contract.h"

#include <gtest/gtest.h>

#include "testing/memory_console.h"

namespace rtl::testing {
namespace {

// Each case of the contract's two tables gets a fresh MemoryConsole, so none sees what another
// left. A screen case is prepared and run at origin {0, 0}, then held to its answers, its rows of
// bytes and attributes, and its cursor. A key case queues its input and reads records until
// IsContractKeyEvent accepts one, which KeyMismatch then compares.
TEST(ConsoleContract, ScreenCasesOnTheMemoryConsole) {
  for (const ScreenCase& c : ScreenCases()) {
    MemoryConsole console;
    PrepareScreen(console, {0, 0});
    EXPECT_EQ(c.operations(console, {0, 0}), c.answers) << c.name;
    ContractScreen expected = ExpectedScreen(c);
    for (int y = 0; y < kContractHeight; ++y) {
      std::string attributes;
      for (int x = 0; x < kContractWidth; ++x) {
        attributes += LetterOfAttribute(console.At(x, y).Attribute);
      }
      EXPECT_EQ(console.Text(0, y, kContractWidth), expected.bytes[y]) << c.name << ", row " << y;
      EXPECT_EQ(attributes, expected.attributes[y]) << c.name << ", row " << y;
    }
    EXPECT_EQ(console.Cursor().X, expected.cursor.X) << c.name;
    EXPECT_EQ(console.Cursor().Y, expected.cursor.Y) << c.name;
  }
}

TEST(ConsoleContract, KeyCasesOnTheMemoryConsole) {
  for (const KeyCase& c : KeyCases()) {
    MemoryConsole console;
    c.queue(console);
    InputRecord record;
    bool found = false;
    while (!found && console.ReadInput(record)) found = IsContractKeyEvent(record);
    // Ends the whole test when the records run out, for there would be no key to compare.
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(KeyMismatch(c, record.KeyEvent), "") << c.name;
  }
}

}  // namespace
}  // namespace rtl::testing
