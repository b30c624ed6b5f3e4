// The Windows console's frame, on the in-memory console: what the screen
// shows once a frame is sent is what the same operations make of a console
// that acts at once, cell for cell, and it costs the calls the frame is
// for. The console contract's table holds it too.
#include "console/console_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/screen_driver.h"
#include "testing/console_contract.h"
#include "testing/framed_console.h"
#include "testing/screen_session.h"

namespace rtl::testing {
namespace {

// Holds the frame to two things: the screen it leaves and the calls it costs. For the screen, the
// same operations run once on a plain MemoryConsole and once through a FramedConsole laid over
// another; after Send the two are compared by cell, cursor and output code page. For the cost, the
// call counters are cleared just before the operations and compared after Send. The driver's
// functions take no console, so a ScreenSession open around them says which one they work on.
void ExpectSameScreens(MemoryConsole& expected, MemoryConsole& got, const std::string& name) {
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const MemoryConsole::Cell& e = expected.At(x, y);
      const MemoryConsole::Cell& g = got.At(x, y);
      ASSERT_TRUE(e.Char == g.Char && e.Attribute == g.Attribute && e.CodePage == g.CodePage)
          << name << ": cell " << x << "," << y << " holds '" << g.Char << "' " << g.Attribute
          << " in " << g.CodePage << ", expected '" << e.Char << "' " << e.Attribute << " in "
          << e.CodePage;
    }
  }
  EXPECT_EQ(got.Cursor().X, expected.Cursor().X) << name;
  EXPECT_EQ(got.Cursor().Y, expected.Cursor().Y) << name;
  EXPECT_EQ(got.GetOutputCP(), expected.GetOutputCP()) << name;
}

TEST(ConsoleFrame, TheContractsScreenCasesComeOutAsOnAConsoleThatActsAtOnce) {
  for (const ScreenCase& c : ScreenCases()) {
    MemoryConsole direct;
    PrepareScreen(direct, {0, 0});
    std::string directAnswers = c.operations(direct, {0, 0});

    MemoryConsole screen;
    FramedConsole framed(screen);
    PrepareScreen(framed, {0, 0});
    // The answers are compared before Send, so what the operations read back must already reflect
    // what they wrote into the frame.
    EXPECT_EQ(c.operations(framed, {0, 0}), directAnswers) << c.name;
    framed.Send();
    ExpectSameScreens(direct, screen, c.name);
  }
}

// A console of `width` x `height` cells showing `window`, its cells marked so
// that cells left alone show, in the code pages `outputCP` and `acp`.
struct ConsoleShape {
  int width;
  int height;
  SmallRect window;
  uint32_t outputCP;
  uint32_t acp;
};

MemoryConsole MakeConsole(const ConsoleShape& shape) {
  MemoryConsole console(shape.width, shape.height, shape.window, 0x1E);
  console.FillBuffer('#', 0x70);
  console.SetCodePages(shape.outputCP, shape.acp);
  return console;
}

// Window and buffer coincide, and the two code pages agree, so the calls cases on this shape
// expect no SetOutputCP.
constexpr ConsoleShape kWholeBuffer = {80, 25, {0, 0, 79, 24}, 437, 437};
// A tall buffer with its window scrolled down, narrower than the buffer.
constexpr ConsoleShape kScrolledWindow = {100, 300, {10, 100, 89, 124}, 850, 1252};

struct DriverCase {
  const char* name;
  ConsoleShape shape;
  std::function<void()> operations;  // the driver's, typing `keys` if it reads
  const char* keys;
};

const DriverCase kDriverCases[] = {
    {"a sign on a cleared window", kScrolledWindow,
     [] {
       ClrScr();
       GotoXY(15, 11);
       Write("Eat at Kiv's!");
       GotoXY(15, 12);
       Write("Ten Million Flies Can't ALL Be Wrong!\r\n");
     },
     ""},
    {"a line wrapping at the window's right edge", kScrolledWindow,
     [] {
       // Columns count from 1 in the window, so 70 to 80 take 11 letters, the next row 80 and the
       // one after it 9. The buffer is 100 wide here, so a run that went by the buffer's width
       // would spill past the window.
       GotoXY(70, 3);
       Write(std::string(100, 'w'));
     },
     ""},
    {"a line wrapping at the right edge of a window as wide as the buffer", kWholeBuffer,
     [] {
       GotoXY(70, 3);
       Write(std::string(100, 'w'));
     },
     ""},
    {"lines written on the last row scroll the window", kScrolledWindow,
     [] {
       // The line end after abc goes down to row 25; the one after def has no row below it and
       // scrolls. Then xyz fills columns 78 to 80, up to the window's last cell.
       GotoXY(1, 24);
       Write("abc\r\ndef\r\n");
       GotoXY(78, 25);
       Write("xyz");
     },
     ""},
    {"ClrEol over what the same frame wrote, and writing after it", kScrolledWindow,
     [] {
       // ClrEol clears from column 3 on, so ab stays and X follows it: the row must read abX, with
       // nothing of cdef left.
       Write("abcdef");
       GotoXY(3, 1);
       ClrEol();
       Write("X");
     },
     ""},
    {"control bytes, the frame's corners, and a cell written twice", kScrolledWindow,
     [] { Write("\x07\x01\xC9\xCD\xBB\x08\x08Z"); }, ""},
    {"a frame of one-character statements", kWholeBuffer,
     [] {
       for (uint8_t x = 10; x < 30; ++x) {
         GotoXY(x, 5);
         Write(x % 2 == 0 ? "\xCD" : "\xC4");
       }
     },
     ""},
    {"a line edit with keys typed over and erased", kScrolledWindow,
     [] {
       Write(">>");
       ReadLine();
     },
     "abc\x1b"
     "de\b\bfg\r"},
};

TEST(ConsoleFrame, TheDriversScreensComeOutAsOnAConsoleThatActsAtOnce) {
  for (const DriverCase& c : kDriverCases) {
    MemoryConsole direct = MakeConsole(c.shape);
    direct.QueueText(c.keys);
    {
      ScreenSession session(direct);
      c.operations();
    }
    MemoryConsole screen = MakeConsole(c.shape);
    screen.QueueText(c.keys);
    FramedConsole framed(screen);
    {
      ScreenSession session(framed);
      c.operations();
    }
    framed.Send();
    ExpectSameScreens(direct, screen, c.name);
    // No run passes the window's right edge, where the console's calls
    // would go on at the buffer's width.
    for (const WrittenRun& run : framed.Calls.CharacterRuns) {
      EXPECT_GE(run.First.X, c.shape.window.Left) << c.name;
      EXPECT_LE(run.First.X + static_cast<int>(run.Count) - 1, c.shape.window.Right) << c.name;
    }
  }
}

struct CallsCase {
  const char* name;
  ConsoleShape shape;
  std::function<void()> operations;
  // Counts a case leaves out keep CallCounts' defaults, which the counters are reset to as well,
  // so a call of a kind not named fails the case.
  CallCounts expected;
};

// Each frame asks for the record and the code page once and sets the cursor
// once; the rest is the runs, fills and scrolls.
const CallsCase kCallsCases[] = {
    {"a statement of 40 letters",
     kWholeBuffer,
     [] { Write(std::string(40, 'a')); },
     {.ScreenBufferInfo = 1,
      .CursorPosition = 1,
      .WriteCharacters = 1,
      .WriteAttributes = 1,
      .GetOutputCP = 1}},
    {"a line wrapping at the window's right edge",
     kWholeBuffer,
     [] {
       // 11 letters on row 3, 80 on row 4 and 9 on row 5 make three runs, each one call for
       // characters and one for attributes.
       GotoXY(70, 3);
       Write(std::string(100, 'w'));
     },
     {.ScreenBufferInfo = 1,
      .CursorPosition = 1,
      .WriteCharacters = 3,
      .WriteAttributes = 3,
      .GetOutputCP = 1}},
    {"twenty one-character statements along a row",
     kWholeBuffer,
     [] {
       // The twenty cells adjoin and share one attribute, so they join into one run, and the
       // cursor moves between them cost no calls.
       for (uint8_t x = 10; x < 30; ++x) {
         GotoXY(x, 5);
         Write("\xCD");
       }
     },
     {.ScreenBufferInfo = 1,
      .CursorPosition = 1,
      .WriteCharacters = 1,
      .WriteAttributes = 1,
      .GetOutputCP = 1}},
    {"ClrScr: a fill of each kind for each row",
     kWholeBuffer,
     [] { ClrScr(); },
     {.ScreenBufferInfo = 1,
      .CursorPosition = 1,
      .FillCharacter = 25,
      .FillAttribute = 25,
      .GetOutputCP = 1}},
    {"a scroll at the bottom sends what it moves first",
     kWholeBuffer,
     [] {
       // abc stands on the bottom row when the line end scrolls, so it has to go out before the
       // scroll moves it; def then makes the second run on the fresh row.
       GotoXY(1, 25);
       Write("abc\r\ndef");
     },
     {.ScreenBufferInfo = 1,
      .CursorPosition = 1,
      .WriteCharacters = 2,
      .WriteAttributes = 2,
      .Scroll = 1,
      .GetOutputCP = 1}},
    {"statements in the system's code page switch the console's once a frame",
     kScrolledWindow,
     [] {
       // The console is in 850 and the system in 1252, so the page is set twice, over and back.
       // The three words adjoin and go out as one run of 11.
       Write("one");
       Write("two");
       Write("three");
     },
     {.ScreenBufferInfo = 1,
      .CursorPosition = 1,
      .WriteCharacters = 1,
      .WriteAttributes = 1,
      .GetOutputCP = 1,
      .SetOutputCP = 2}},
};

// As text, a mismatch shows each count by its name. The comparison sees just what is spelled out
// here, so a new counter is checked only once it is added to this string.
std::string Describe(const CallCounts& c) {
  return "info " + std::to_string(c.ScreenBufferInfo) + ", cursor " +
         std::to_string(c.CursorPosition) + ", characters " + std::to_string(c.WriteCharacters) +
         ", attributes " + std::to_string(c.WriteAttributes) + ", character fills " +
         std::to_string(c.FillCharacter) + ", attribute fills " + std::to_string(c.FillAttribute) +
         ", scrolls " + std::to_string(c.Scroll) + ", page asked " + std::to_string(c.GetOutputCP) +
         ", page set " + std::to_string(c.SetOutputCP);
}

TEST(ConsoleFrame, AFrameCostsAFewCalls) {
  for (const CallsCase& c : kCallsCases) {
    MemoryConsole screen = MakeConsole(c.shape);
    FramedConsole framed(screen);
    ScreenSession session(framed);
    framed.Send();  // the start's own look at the console
    framed.Calls.Counts = CallCounts{};
    c.operations();
    framed.Send();
    EXPECT_EQ(Describe(framed.Calls.Counts), Describe(c.expected)) << c.name;
  }
}

// The shape's two code pages differ, so with a screen buffer this text would call for a switch;
// detached, the frame must leave the page alone even though the driver goes on writing.
TEST(ConsoleFrame, WithoutAScreenBufferTheCodePageIsNeverSwitched) {
  MemoryConsole screen = MakeConsole(kScrolledWindow);
  screen.Detach();
  FramedConsole framed(screen);
  ScreenSession session(framed);
  Write("text");
  ClrScr();
  framed.Send();
  EXPECT_EQ(framed.Calls.Counts.SetOutputCP, 0);
}

}  // namespace
}  // namespace rtl::testing
