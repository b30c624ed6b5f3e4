/*
 * Runs the line editor from queued keystrokes to the line that Input receives, and checks the echo
 * on an in-memory console along the way. Keys are queued before the read, because the read does
 * not return until a line is finished or the input ends. Enter finishes a line, and both the line
 * and an unfinished one cut off by the end of input are handed over with CR LF. After that, an
 * empty refill stands for the end of the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "testing/screen_session.h"

namespace rtl {
namespace {

using testing::MemoryConsole;
using testing::NamedKey;
using testing::ReadLine;
using testing::ScreenSession;
using testing::Write;

// What the user does: typed text and named keys, in order.
using Keystroke = std::variant<std::string, NamedKey>;

// Queues everything up front and in order, so that text and named keys reach the editor as one
// stream.
void Queue(MemoryConsole& console, const std::vector<Keystroke>& keys) {
  for (const Keystroke& k : keys) {
    if (const std::string* text = std::get_if<std::string>(&k)) {
      console.QueueText(*text);
    } else {
      console.QueueKey(std::get<NamedKey>(k));
    }
  }
}

// The line and the screen are checked separately because they can differ: the line ends in CR LF,
// while the rows are compared without trailing blanks. The cursor is in zero-based buffer cells,
// so 0, 1 is the start of the second row.
struct EditCase {
  const char* name;
  std::vector<Keystroke> keys;
  std::string line;  // what the refill hands over
  std::string row0;  // window rows 0 and 1 afterwards
  std::string row1;
  int cursorX, cursorY;
};

// The fixture holds no state; the test body builds a new console and session for each parameter.
class LineEditorTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTest, HandsOverTheLineAndLeavesTheEcho) {
  const EditCase& c = GetParam();
  MemoryConsole console;
  ScreenSession session(console);
  // Clearing puts the cursor at the window's first cell, so the echo starts in row 0, where the
  // expected rows are counted from.
  ClrScr();
  Queue(console, c.keys);

  EXPECT_EQ(ReadLine(), c.line);

  EXPECT_EQ(Input.BufPos, 0u);
  EXPECT_EQ(console.WindowRow(0), c.row0);
  EXPECT_EQ(console.WindowRow(1), c.row1);
  EXPECT_EQ(console.Cursor().X, c.cursorX);
  EXPECT_EQ(console.Cursor().Y, c.cursorY);
  EXPECT_EQ(InOutRes, 0);
}

using K = NamedKey;

// Typing inside the line replaces and does not insert: after abc and two Lefts, X lands on b and
// gives aXc. Backspace works only at the end of the line, while Enter keeps the whole line
// wherever the cursor stands. In the last case the line feed keeps the column, so b appears below
// and to the right of a, and Enter then moves on to row 2. The parameter's name becomes part of
// the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTest,
    ::testing::Values(
        EditCase{"EnterOnAnEmptyLine", {K::Enter}, "\r\n", "", "", 0, 1},
        EditCase{
            "TypedLine", {"Hello, World", K::Enter}, "Hello, World\r\n", "Hello, World", "", 0, 1},
        EditCase{"KeypadEnter", {"ab", K::KeypadEnter}, "ab\r\n", "ab", "", 0, 1},
        EditCase{"LeftThenTypeReplaces",
                 {"abc", K::Left, K::Left, "X", K::Enter},
                 "aXc\r\n",
                 "aXc",
                 "",
                 0,
                 1},
        EditCase{"HomeThenBackspaceDoesNothing",
                 {"abc", K::Home, K::Backspace, K::Enter},
                 "abc\r\n",
                 "abc",
                 "",
                 0,
                 1},
        EditCase{"EscErasesTheLine", {"abc", K::Esc, "d", K::Enter}, "d\r\n", "d", "", 0, 1},
        EditCase{"EscAfterLeftErasesEverything",
                 {"abc", K::Home, K::Esc, "d", K::Enter},
                 "d\r\n",
                 "d",
                 "",
                 0,
                 1},
        EditCase{"CtrlYErasesLikeEsc", {"abc", K::CtrlY, K::Enter}, "\r\n", "", "", 0, 1},
        EditCase{"BackspaceInsideTheLineDoesNothing",
                 {"abc", K::Left, K::Backspace, K::Enter},
                 "abc\r\n",
                 "abc",
                 "",
                 0,
                 1},
        EditCase{"BackspaceAtTheEnd",
                 {"abc", K::Backspace, K::Backspace, "Z", K::Enter},
                 "aZ\r\n",
                 "aZ",
                 "",
                 0,
                 1},
        EditCase{"CtrlSIsBackspace", {"abc", K::CtrlS, K::Enter}, "ab\r\n", "ab", "", 0, 1},
        EditCase{"BackspaceOnAnEmptyLine", {K::Backspace, "a", K::Enter}, "a\r\n", "a", "", 0, 1},
        EditCase{"EnterInsideTheLineKeepsAllOfIt",
                 {"abc", K::Home, K::Enter},
                 "abc\r\n",
                 "abc",
                 "",
                 0,
                 1},
        EditCase{
            "HomeRightType", {"abc", K::Home, K::Right, "X", K::Enter}, "aXc\r\n", "aXc", "", 0, 1},
        EditCase{
            "EndThenType", {"abc", K::Home, K::End, "d", K::Enter}, "abcd\r\n", "abcd", "", 0, 1},
        EditCase{"RightAtTheEndDoesNothing",
                 {"ab", K::Right, "c", K::Enter},
                 "abc\r\n",
                 "abc",
                 "",
                 0,
                 1},
        EditCase{"CtrlZIsIgnored", {"a", K::CtrlZ, "b", K::Enter}, "ab\r\n", "ab", "", 0, 1},
        EditCase{"KeypadSlashTypesASlash",
                 {"1", K::KeypadSlash, "2", K::Enter},
                 "1/2\r\n",
                 "1/2",
                 "",
                 0,
                 1},
        EditCase{
            "OtherExtendedKeysAreIgnored",
            {"a", K::Up, K::Down, K::F1, K::F12, K::Insert, K::Delete, K::ShiftTab, "b", K::Enter},
            "ab\r\n",
            "ab",
            "",
            0,
            1},
        EditCase{
            "TabIsTypedLikeALetter", {"a", K::Tab, "b", K::Enter}, "a\tb\r\n", "a\tb", "", 0, 1},
        EditCase{"CtrlEnterStoresALineFeedAndMovesDown",
                 {"a", K::CtrlEnter, "b", K::Enter},
                 "a\nb\r\n",
                 "a",
                 " b",
                 0,
                 2}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// The buffer starts full of # in another attribute, so each echoed cell can be told from an old
// one. The echo is shown in the system's code page, 1252, and the console must have its own page,
// 850, back afterwards.
TEST(LineEditor, EchoesAtTheCursorInTextAttrAndTheSystemCodePage) {
  MemoryConsole console(80, 25, SmallRect{0, 0, 79, 24}, 0x1E);
  console.FillBuffer('#', 0x70);
  console.SetCodePages(850, 1252);
  ScreenSession session(console);
  GotoXY(1, 13);
  console.QueueText("typed");
  console.QueueKey(NamedKey::Enter);

  EXPECT_EQ(ReadLine(), "typed\r\n");

  // The # after the text shows that neither the echo nor Enter clears the rest of the row.
  EXPECT_EQ(console.Text(0, 12, 6), "typed#");
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(console.At(x, 12).Attribute, 0x1E);
    EXPECT_EQ(console.At(x, 12).CodePage, 1252u);
  }
  EXPECT_EQ(console.GetOutputCP(), 850u);
  EXPECT_EQ(console.Cursor().X, 0);
  EXPECT_EQ(console.Cursor().Y, 13);
}

// Left puts the cursor on c before Esc, so erasing only what lies before the cursor would leave c
// behind. No Enter is queued; the read returns because the input ends.
TEST(LineEditor, EscErasesTheEchoFromTheScreen) {
  MemoryConsole console;
  ScreenSession session(console);
  ClrScr();
  GotoXY(5, 3);
  console.QueueText("abc");
  console.QueueKey(NamedKey::Left);
  console.QueueKey(NamedKey::Esc);

  ReadLine();

  EXPECT_EQ(console.WindowRow(2), "");
}

// Ten letters fill the row and the cursor wraps at once. Backspace takes j out of the line, but on
// the screen the cursor cannot go back past the left edge. The line becomes abcdefghiX, while j
// stays visible and X appears at the start of the next row.
TEST(LineEditor, BackspaceAtTheStartOfAWrappedRowLeavesTheRowAboveAsItWas) {
  MemoryConsole console(10, 5, SmallRect{0, 0, 9, 4});
  ScreenSession session(console);
  ClrScr();
  console.QueueText("abcdefghij");  // fills row 0; the cursor wraps to row 1
  console.QueueKey(NamedKey::Backspace);
  console.QueueText("X");
  console.QueueKey(NamedKey::Enter);

  EXPECT_EQ(ReadLine(), "abcdefghiX\r\n");

  EXPECT_EQ(console.WindowRow(0), "abcdefghij");
  EXPECT_EQ(console.WindowRow(1), "X");
  EXPECT_EQ(console.Cursor().X, 0);
  EXPECT_EQ(console.Cursor().Y, 2);
}

// Of the 300 x, 254 are kept and the rest are dropped. Backspace leaves 253, y fills the freed
// place and z is dropped again. With CR LF the line comes to 254 + 2 = 256 bytes.
TEST(LineEditor, TakesAtMost254BytesUntilBackspaceMakesRoom) {
  MemoryConsole console;
  ScreenSession session(console);
  ClrScr();
  console.QueueText(std::string(300, 'x'));
  console.QueueKey(NamedKey::Backspace);
  console.QueueText("yz");
  console.QueueKey(NamedKey::Enter);

  std::string line = ReadLine();

  EXPECT_EQ(line.size(), 256u);
  EXPECT_EQ(line, std::string(253, 'x') + "y\r\n");
  // 253 x and the y on the screen: three full rows and 14 cells.
  EXPECT_EQ(console.WindowRow(3), std::string(13, 'x') + "y");
}

// The window covers buffer rows 100 to 124, and the text goes on its last row. Enter has to
// scroll, which moves the text up to window row 23 and leaves the cursor on row 124. Rows 99 and
// 125, just outside, must keep their #.
TEST(LineEditor, AWindowThatStartsAtRow101ScrollsOnlyItself) {
  MemoryConsole console(80, 300, SmallRect{0, 100, 79, 124});
  console.FillBuffer('#', 0x70);
  ScreenSession session(console);
  ClrScr();
  GotoXY(1, 25);
  console.QueueText("last");
  console.QueueKey(NamedKey::Enter);

  EXPECT_EQ(ReadLine(), "last\r\n");

  EXPECT_EQ(console.WindowRow(23), "last");
  EXPECT_EQ(console.WindowRow(24), "");
  EXPECT_EQ(console.Text(0, 99, 80), std::string(80, '#'));
  EXPECT_EQ(console.Text(0, 125, 80), std::string(80, '#'));
  EXPECT_EQ(console.Cursor().Y, 124);
}

// Standard input that ends (a pipe, /dev/null): the editor never waits for
// keys that cannot come.
TEST(LineEditorAtEndOfInput, HandsOverWhatWasTypedThenTheEnd) {
  // Each string in refills is one read. Text cut off by the end of input still comes out as a
  // line, whereas an erased line leaves nothing and gives the end at once. Enter alone is a real
  // line, so its CR LF comes before the empty refill.
  struct Case {
    const char* name;
    std::vector<Keystroke> keys;
    std::vector<std::string> refills;
  } cases[] = {
      {"NothingAtAll", {}, {"", ""}},
      {"ALineWithoutEnter", {"hello"}, {"hello\r\n", ""}},
      {"ALineWithEnter", {"hello", NamedKey::Enter}, {"hello\r\n", ""}},
      {"TwoLines", {"one", NamedKey::Enter, "two"}, {"one\r\n", "two\r\n", ""}},
      {"AnErasedLine", {"abc", NamedKey::Esc}, {""}},
      {"AnEmptyLineIsStillALine", {NamedKey::Enter}, {"\r\n", ""}},
  };
  for (const Case& c : cases) {
    MemoryConsole console;
    ScreenSession session(console);
    Queue(console, c.keys);
    for (const std::string& expected : c.refills) EXPECT_EQ(ReadLine(), expected) << c.name;
    // Not a single sleep is allowed, since the editor would be waiting for keys that cannot
    // arrive.
    EXPECT_EQ(console.Sleeps(), 0) << c.name;
  }
}

// The CR LF added to an unfinished line is also echoed, so later output starts on a fresh row and
// not right behind hello.
TEST(LineEditorAtEndOfInput, EchoesTheLineEndingOfAnUnfinishedLine) {
  MemoryConsole console;
  ScreenSession session(console);
  ClrScr();
  console.QueueText("hello");

  ReadLine();

  EXPECT_EQ(console.WindowRow(0), "hello");
  EXPECT_EQ(console.Cursor().X, 0);
  EXPECT_EQ(console.Cursor().Y, 1);
}

// The first call skips the typed text together with the line ending supplied at the end of input,
// leaving the buffer used up. The second finds no line at all; it must accept the empty refill as
// the end, because looking for a line ending there would never finish.
TEST(LineEditorAtEndOfInput, EndTheLineReturns) {
  MemoryConsole console;
  ScreenSession session(console);
  console.QueueText("typed but never ended");

  EndLine(Input);
  EXPECT_EQ(Input.BufPos, Input.BufEnd);
  EndLine(Input);

  EXPECT_EQ(Input.BufEnd, 0u);
  EXPECT_EQ(InOutRes, 0);
}

// Held input makes the editor sleep once for each empty look, three times here, and the line then
// arrives complete.
TEST(LineEditor, WaitsForAKeyThatIsStillToCome) {
  MemoryConsole console;
  ScreenSession session(console);
  console.QueueText("a");
  console.QueueKey(NamedKey::Enter);
  console.HoldInputFor(3);

  EXPECT_EQ(ReadLine(), "a\r\n");
  EXPECT_EQ(console.Sleeps(), 3);
}

// The prompt takes 15 cells, so the 3 is echoed in the sixteenth. Only the typed text belongs to
// the line; the prompt shares the row but never enters the buffer.
TEST(LineEditor, AfterAWriteTheEditStartsWhereTheWriteEnded) {
  MemoryConsole console;
  ScreenSession session(console);
  ClrScr();
  Write("How many dice? ");
  console.QueueText("3");
  console.QueueKey(NamedKey::Enter);

  EXPECT_EQ(ReadLine(), "3\r\n");
  EXPECT_EQ(console.WindowRow(0), "How many dice? 3");
}

}  // namespace
}  // namespace rtl
