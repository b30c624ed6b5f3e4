/*
 * Holds the expected results for screen operations and typed keys, with the helpers that set up
 * and judge a run. For a screen case, PrepareScreen paints the baseline, the case's operations run
 * and return their answers, and ExpectedScreen builds the window to compare with. Attributes are
 * compared as letters, which two functions translate in either direction. For a key case,
 * IsContractKeyEvent picks the events that count and KeyMismatch describes how one differs from
 * the table.
 */
#include "testing/console_contract.h"

#include "console/virtual_keys.h"
#include "testing/memory_console.h"

namespace rtl::testing {

namespace {

// Both the attribute PrepareScreen paints and the one '.' stands for. The two must agree, or cells
// no case touches would count as differences.
constexpr uint16_t kPlain = 0x07;

// Turns a window coordinate into a screen-buffer one. The range is not checked, because some cases
// aim outside the window on purpose, such as column 80 or row 25.
Coord At(Coord origin, int x, int y) {
  return Coord{static_cast<int16_t>(origin.X + x), static_cast<int16_t>(origin.Y + y)};
}

std::string Answer(bool ok) {
  return ok ? "1" : "0";
}

// Pads an expected row up to the column where the change starts: Dots(75) + "xxxxx" describes
// columns 75 to 79.
std::string Dots(int n) {
  return std::string(static_cast<size_t>(n), '.');
}

// Bytes from column 0 of row y, one cell each.
void PutBytes(Console& console, Coord origin, int y, const std::string& bytes) {
  for (size_t x = 0; x < bytes.size(); ++x) {
    console.WriteCharacter(static_cast<uint8_t>(bytes[x]), At(origin, static_cast<int>(x), y));
  }
}

// All four edges are inclusive: left 0, top 1, right 3, bottom 3 covers four columns and three
// rows.
SmallRect Rect(Coord origin, int left, int top, int right, int bottom) {
  return SmallRect{static_cast<int16_t>(origin.X + left), static_cast<int16_t>(origin.Y + top),
                   static_cast<int16_t>(origin.X + right), static_cast<int16_t>(origin.Y + bottom)};
}

// Each entry gives name, operations, answers, changed rows, changed attributes and final cursor.
// The cursor stays {0, 0} in the cases that do not set it, which also checks that writes, fills
// and scrolls leave it alone.
const std::vector<ScreenCase> kScreenCases = {
    {"a cell written holds its byte and attribute, and the cursor stays",
     [](Console& c, Coord o) {
       // The first answer is stored in its own statement because C++ does not fix the order in
       // which the two operands of + are evaluated; the answers must follow the order of the
       // calls.
       std::string answers = Answer(c.WriteCharacter('A', At(o, 3, 1)));
       return answers + Answer(c.WriteAttribute(0x1F, At(o, 3, 1)));
     },
     "11",
     {{1, "...A"}},
     {{1, "...b"}},
     {0, 0}},
    {"a fill runs on into the next row",
     [](Console& c, Coord o) { return Answer(c.FillCharacter('x', 10, At(o, 75, 1))); },
     "1",
     {{1, Dots(75) + "xxxxx"}, {2, "xxxxx"}},
     {},
     {0, 0}},
    {"an attribute fill leaves the bytes",
     [](Console& c, Coord o) { return Answer(c.FillAttribute(0x4E, 6, At(o, 2, 3))); },
     "1",
     {},
     {{3, "..rrrrrr"}},
     {0, 0}},
    {"a fill stops at the buffer's end, and the bottom-right cell scrolls nothing",
     [](Console& c, Coord o) {
       // Only two cells remain from column 78 of the last row, so 98 of the 100 are dropped, yet
       // the answer is still "1".
       std::string answers = Answer(c.FillCharacter('z', 100, At(o, 78, 24)));
       return answers + Answer(c.FillAttribute(0x70, 100, At(o, 78, 24)));
     },
     "11",
     {{24, Dots(78) + "zz"}},
     {{24, Dots(78) + "kk"}},
     {0, 0}},
    {"a fill from a cell outside the buffer and a cursor there are refused; a cell written there "
     "changes nothing",
     [](Console& c, Coord o) {
       // Column 80 of row 0 must not be taken as column 0 of row 1, which is where plain index
       // arithmetic would put it. The write below leaves its answer out of the string, since
       // consoles may differ there.
       std::string answers = Answer(c.FillCharacter('q', 5, At(o, 80, 0)));
       c.WriteCharacter('q', At(o, 0, 25));  // refused, or taken and dropped
       return answers + Answer(c.SetCursorPosition(At(o, 80, 3)));
     },
     "00",
     {},
     {},
     {0, 0}},
    {"the cursor goes where it is set",
     [](Console& c, Coord o) {
       std::string answers = Answer(c.SetCursorPosition(At(o, 10, 5)));
       return answers + Answer(c.SetCursorPosition(At(o, 79, 24)));
     },
     "11",
     {},
     {},
     {79, 24}},
    {"a scroll up inside a clip leaves the rows outside it",
     [](Console& c, Coord o) {
       // Rows 1 to 3 move to rows 0 to 2. Row 3 is vacated but lies below the clip, so it is not
       // filled and "dddd" shows twice.
       for (int y = 0; y < 4; ++y) PutBytes(c, o, y, std::string(4, static_cast<char>('a' + y)));
       return Answer(
           c.ScrollBuffer(Rect(o, 0, 1, 3, 3), Rect(o, 0, 0, 79, 2), At(o, 0, 0), '-', 0x1F));
     },
     "1",
     {{0, "bbbb"}, {1, "cccc"}, {2, "dddd"}, {3, "dddd"}},
     {},
     {0, 0}},
    {"a scroll right fills the cells it leaves",
     [](Console& c, Coord o) {
       // "abcd" moves to columns 2 to 5, over "ef". Columns 2 and 3 are both source and
       // destination and take the moved bytes; only the vacated columns 0 and 1 get the fill.
       PutBytes(c, o, 5, "abcdef");
       return Answer(
           c.ScrollBuffer(Rect(o, 0, 5, 3, 5), Rect(o, 0, 0, 79, 24), At(o, 2, 5), '-', 0x4E));
     },
     "1",
     {{5, "--abcd"}},
     {{5, "rr"}},
     {0, 0}},
    {"a scroll is clipped: cells outside the clip keep what they show, cells inside take what "
     "moves there from outside it",
     [](Console& c, Coord o) {
       // The move by one column would put 'a' in column 1, but the clip starts at column 2, so
       // columns 0 and 1 keep "ab" and columns 2 to 6 take "bcdef". No '-' appears, because the
       // only vacated cell is outside the clip.
       PutBytes(c, o, 6, "abcdef");
       return Answer(
           c.ScrollBuffer(Rect(o, 0, 6, 5, 6), Rect(o, 2, 0, 79, 24), At(o, 1, 6), '-', 0x4E));
     },
     "1",
     {{6, "abbcdef"}},
     {},
     {0, 0}},
    {"the whole window scrolls up by a row, the new row blank in the fill's attribute",
     [](Console& c, Coord o) {
       // Row 0 is overwritten by row 1, and the mark on row 24 arrives in row 23, which shows that
       // the full height moved.
       PutBytes(c, o, 0, "ttt");
       PutBytes(c, o, 1, "uuu");
       PutBytes(c, o, 24, "www");
       return Answer(
           c.ScrollBuffer(Rect(o, 0, 1, 79, 24), Rect(o, 0, 0, 79, 24), At(o, 0, 0), ' ', 0x1F));
     },
     "1",
     {{0, "uuu"}, {23, "www"}, {24, std::string(80, ' ')}},
     {{24, std::string(80, 'b')}},
     {0, 0}},
    {"bytes stay as written in the system's code page, which is given back",
     [](Console& c, Coord o) {
       // Read before the change so that it can be restored. The row is compared after the restore,
       // so switching back must not alter the bytes already shown.
       uint32_t previous = c.GetOutputCP();
       std::string answers = Answer(c.SetOutputCP(c.GetACP()));
       answers += Answer(c.GetOutputCP() == c.GetACP());
       PutBytes(c, o, 8, "\xC9\xCD\xBB");
       answers += Answer(c.SetOutputCP(previous));
       return answers + Answer(c.GetOutputCP() == previous);
     },
     "1111",
     {{8, "\xC9\xCD\xBB"}},
     {},
     {0, 0}},
};

void QueueText(MemoryConsole& m, const char* text) {
  m.QueueText(text);
}

// Letters carry the capital's virtual key in either case, and Shift tells them apart. Arrows and
// the like carry character 0, so their virtual key and scan code identify them. Ctrl-Y carries 25,
// the letter's place in the alphabet.
const std::vector<KeyCase> kKeyCases = {
    {"a letter", "a", [](MemoryConsole& m) { QueueText(m, "a"); }, 'A', 30, 'a', 0},
    {"a capital", "A", [](MemoryConsole& m) { QueueText(m, "A"); }, 'A', 30, 'A', SHIFT_PRESSED},
    {"a digit", "5", [](MemoryConsole& m) { QueueText(m, "5"); }, '5', 6, '5', 0},
    {"Enter", "Enter", [](MemoryConsole& m) { m.QueueKey(NamedKey::Enter); }, VK_RETURN, 28, 13, 0},
    {"Backspace", "BSpace", [](MemoryConsole& m) { m.QueueKey(NamedKey::Backspace); }, VK_BACK, 14,
     8, 0},
    {"Tab", "Tab", [](MemoryConsole& m) { m.QueueKey(NamedKey::Tab); }, VK_TAB, 15, 9, 0},
    {"Left", "Left", [](MemoryConsole& m) { m.QueueKey(NamedKey::Left); }, VK_LEFT, 75, 0,
     ENHANCED_KEY},
    {"Right", "Right", [](MemoryConsole& m) { m.QueueKey(NamedKey::Right); }, VK_RIGHT, 77, 0,
     ENHANCED_KEY},
    {"Up", "Up", [](MemoryConsole& m) { m.QueueKey(NamedKey::Up); }, VK_UP, 72, 0, ENHANCED_KEY},
    {"Down", "Down", [](MemoryConsole& m) { m.QueueKey(NamedKey::Down); }, VK_DOWN, 80, 0,
     ENHANCED_KEY},
    // Home and End as ESC [ H and ESC [ F, which every console here knows
    // (Wine's takes tmux's own ESC [ 1 ~ and ESC [ 4 ~ for no key at all).
    {"Home", "-H 1b 5b 48", [](MemoryConsole& m) { m.QueueKey(NamedKey::Home); }, VK_HOME, 71, 0,
     ENHANCED_KEY},
    {"End", "-H 1b 5b 46", [](MemoryConsole& m) { m.QueueKey(NamedKey::End); }, VK_END, 79, 0,
     ENHANCED_KEY},
    {"Delete", "DC", [](MemoryConsole& m) { m.QueueKey(NamedKey::Delete); }, VK_DELETE, 83, 0,
     ENHANCED_KEY},
    {"F1", "F1", [](MemoryConsole& m) { m.QueueKey(NamedKey::F1); }, VK_F1, 59, 0, 0},
    {"Ctrl-Y", "C-y", [](MemoryConsole& m) { m.QueueKey(NamedKey::CtrlY); }, 'Y', 21, 25,
     LEFT_CTRL_PRESSED},
    // Last: a lone Esc is told apart from the start of a sequence only by
    // what follows it.
    {"Esc", "Escape", [](MemoryConsole& m) { m.QueueKey(NamedKey::Esc); }, VK_ESCAPE, 1, 27, 0},
};

}  // namespace

const std::vector<ScreenCase>& ScreenCases() {
  return kScreenCases;
}

// Fills row by row with exactly the window's width, so a fill never runs on past the window's
// right edge.
void PrepareScreen(Console& console, Coord origin) {
  for (int y = 0; y < kContractHeight; ++y) {
    console.FillCharacter('.', kContractWidth, At(origin, 0, y));
    console.FillAttribute(kPlain, kContractWidth, At(origin, 0, y));
  }
  console.SetCursorPosition(origin);
}

// Overlays each listed row on a full row of dots without changing its length: {2, "xxxxx"} becomes
// five x and 75 dots. Row numbers index the vectors unchecked, so they must be 0 to 24, and a text
// must not exceed 80 characters.
ContractScreen ExpectedScreen(const ScreenCase& c) {
  ContractScreen screen;
  screen.bytes.assign(kContractHeight, Dots(kContractWidth));
  screen.attributes.assign(kContractHeight, Dots(kContractWidth));
  for (const auto& [y, bytes] : c.rows) screen.bytes[y].replace(0, bytes.size(), bytes);
  for (const auto& [y, letters] : c.attributes) {
    screen.attributes[y].replace(0, letters.size(), letters);
  }
  screen.cursor = c.cursor;
  return screen;
}

uint16_t AttributeOfLetter(char letter) {
  switch (letter) {
    case 'b':
      return 0x1F;
    case 'r':
      return 0x4E;
    case 'k':
      return 0x70;
    default:
      return kPlain;
  }
}

// Searches by way of AttributeOfLetter, so a new letter has to be added both there and to this
// list. Only the low byte counts: 0x011F still gives 'b'.
char LetterOfAttribute(uint16_t attribute) {
  for (char letter : {'.', 'b', 'r', 'k'}) {
    if (AttributeOfLetter(letter) == (attribute & 0xFF)) return letter;
  }
  return '?';
}

const std::vector<KeyCase>& KeyCases() {
  return kKeyCases;
}

// Folds the right-hand Ctrl and Alt into the left-hand flags, so either key matches a case:
// RIGHT_CTRL_PRESSED | ENHANCED_KEY becomes LEFT_CTRL_PRESSED.
uint32_t ContractKeyState(uint32_t state) {
  uint32_t kept = state & SHIFT_PRESSED;
  if ((state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0) kept |= LEFT_CTRL_PRESSED;
  if ((state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0) kept |= LEFT_ALT_PRESSED;
  return kept;
}

bool IsContractKeyEvent(const InputRecord& record) {
  const KeyEventRecord& key = record.KeyEvent;
  // The type is tested first, so the key fields are read only for key events.
  return record.EventType == InputEventType::Key && key.KeyDown && key.VirtualKeyCode != VK_SHIFT &&
         key.VirtualKeyCode != VK_CONTROL && key.VirtualKeyCode != VK_MENU;
}

// Checks all four fields instead of stopping at the first difference, so one message may hold
// several parts, such as "virtual key 66 (expected 65) ". Both states are reduced first, which is
// why ENHANCED_KEY in the table never causes a mismatch.
std::string KeyMismatch(const KeyCase& c, const KeyEventRecord& got) {
  std::string differences;
  auto differ = [&](const char* what, uint32_t expected, uint32_t actual) {
    if (expected != actual) {
      differences += std::string(what) + " " + std::to_string(actual) + " (expected " +
                     std::to_string(expected) + ") ";
    }
  };
  differ("virtual key", c.virtualKey, got.VirtualKeyCode);
  differ("scan code", c.scanCode, got.VirtualScanCode);
  differ("character", c.ch, got.AsciiChar);
  differ("state", ContractKeyState(c.state), ContractKeyState(got.ControlKeyState));
  return differences;
}

}  // namespace rtl::testing
