/*
 * Keeps a screen as a vector of cells and a keyboard as a queue of events, so a test can drive
 * console code and read back what it drew. Screen operations fail while attached_ is false;
 * otherwise they act at once, and written characters are stamped with the current output code
 * page. The queue functions turn text and named keys into key-down and key-up events, which
 * ReadInput hands out in the order queued. The input side shares heldSleeps_: while it is above
 * zero the queue looks empty but not ended, and each Sleep lowers it by one.
 */
#include "testing/memory_console.h"

#include <cctype>
#include <cstring>

#include "console/console_cells.h"
#include "console/virtual_keys.h"

namespace rtl::testing {

namespace {

// Set-1 scan codes of a US PC keyboard.
constexpr uint16_t kScanAlt = 56;

// A character's index in either string, added to firstScanCode, gives its scan code, so both
// strings must list the same keys in the same order. For example, 'e' and 'E' at index 2 of the
// row starting at 16 both give 18.
struct KeyRow {
  const char* keys;        // unshifted characters along a row of the keyboard
  const char* shifted;     // the same keys with Shift
  uint16_t firstScanCode;  // of the row's first key
};

// Backslash leads the last row because its code, 43, comes just before that of z, 44.
constexpr KeyRow kKeyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 2},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};

struct TypedKey {
  uint16_t virtualKey = 0;
  uint16_t scanCode = 0;
  bool shift = false;
};

TypedKey KeyForCharacter(uint8_t ch) {
  // Keys outside the rows of characters.
  static constexpr struct {
    uint8_t ch;
    TypedKey key;
  } kOtherKeys[] = {{' ', {VK_SPACE, 57, false}},
                    {'\r', {VK_RETURN, 28, false}},
                    {'\t', {VK_TAB, 15, false}},
                    {8, {VK_BACK, 14, false}},
                    {27, {VK_ESCAPE, 1, false}}};
  for (const auto& other : kOtherKeys) {
    if (other.ch == ch) return other.key;
  }
  for (const KeyRow& row : kKeyRows) {
    for (const char* set : {row.keys, row.shifted}) {
      // strchr also finds the terminating zero, so without the ch != 0 test a zero byte would pass
      // for a key just past the end of the first row.
      if (const char* p = std::strchr(set, ch); ch != 0 && p != nullptr) {
        uint16_t scan = static_cast<uint16_t>(row.firstScanCode + (p - set));
        // Letters take their capital's code in either case and digits their own; punctuation gets
        // 0. So 'a' and 'A' both give 'A', while '!' gives 0 with the scan code of '1'.
        uint16_t vk = std::isalnum(ch) ? static_cast<uint16_t>(std::toupper(ch)) : 0;
        return {vk, scan, set == row.shifted};
      }
    }
  }
  // Control characters and bytes above 127: a key the layout does not show.
  return {0, 0, false};
}

// What a console reports for each named key.
struct NamedKeyEvent {
  NamedKey key;
  uint16_t virtualKey;
  uint16_t scanCode;
  uint8_t ch;
  uint32_t state;
};

// Enter and KeypadEnter differ only in ENHANCED_KEY. A name without a row here makes QueueKey
// queue nothing.
constexpr NamedKeyEvent kNamedKeys[] = {
    {NamedKey::Enter, VK_RETURN, 28, 13, 0},
    {NamedKey::KeypadEnter, VK_RETURN, 28, 13, ENHANCED_KEY},
    {NamedKey::CtrlEnter, VK_RETURN, 28, 10, LEFT_CTRL_PRESSED},
    {NamedKey::Backspace, VK_BACK, 14, 8, 0},
    {NamedKey::Tab, VK_TAB, 15, 9, 0},
    {NamedKey::ShiftTab, VK_TAB, 15, 9, SHIFT_PRESSED},
    {NamedKey::Esc, VK_ESCAPE, 1, 27, 0},
    {NamedKey::Left, VK_LEFT, 75, 0, ENHANCED_KEY},
    {NamedKey::Right, VK_RIGHT, 77, 0, ENHANCED_KEY},
    {NamedKey::Up, VK_UP, 72, 0, ENHANCED_KEY},
    {NamedKey::Down, VK_DOWN, 80, 0, ENHANCED_KEY},
    {NamedKey::Home, VK_HOME, 71, 0, ENHANCED_KEY},
    {NamedKey::End, VK_END, 79, 0, ENHANCED_KEY},
    {NamedKey::Insert, VK_INSERT, 82, 0, ENHANCED_KEY},
    {NamedKey::Delete, VK_DELETE, 83, 0, ENHANCED_KEY},
    {NamedKey::KeypadSlash, VK_DIVIDE, 53, '/', ENHANCED_KEY},
    {NamedKey::F1, VK_F1, 59, 0, 0},
    {NamedKey::F12, VK_F12, 88, 0, 0},
    {NamedKey::CtrlS, 'S', 31, 19, LEFT_CTRL_PRESSED},
    {NamedKey::CtrlY, 'Y', 21, 25, LEFT_CTRL_PRESSED},
    {NamedKey::CtrlZ, 'Z', 44, 26, LEFT_CTRL_PRESSED},
};

}  // namespace

// Code page 0 marks cells that no console write has reached yet, since a character fill stores
// outputCP_ there.
MemoryConsole::MemoryConsole(int width, int height, SmallRect window, uint16_t attribute)
    : width_(width),
      height_(height),
      cells_(static_cast<size_t>(width) * height, Cell{' ', attribute, 0}),
      window_(window),
      cursor_{window.Left, window.Top},
      attribute_(attribute) {}

bool MemoryConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  if (!attached_) return false;
  info.Size = Coord{static_cast<int16_t>(width_), static_cast<int16_t>(height_)};
  info.CursorPosition = cursor_;
  info.Attributes = attribute_;
  info.Window = window_;
  return true;
}

bool MemoryConsole::SetCursorPosition(Coord cell) {
  if (!attached_ || !Inside(cell.X, cell.Y)) return false;
  cursor_ = cell;
  return true;
}

bool MemoryConsole::FillCharacter(uint8_t ch, uint32_t count, Coord first) {
  if (!attached_ || !Inside(first.X, first.Y)) return false;
  FillCells(cells_, width_, height_, first, count, [&](Cell& cell) {
    cell.Char = ch;
    cell.CodePage = outputCP_;
  });
  return true;
}

// Leaves the character and its code page alone: the stamp tells how the character was written, not
// its colour.
bool MemoryConsole::FillAttribute(uint16_t attribute, uint32_t count, Coord first) {
  if (!attached_ || !Inside(first.X, first.Y)) return false;
  FillCells(cells_, width_, height_, first, count, [&](Cell& cell) { cell.Attribute = attribute; });
  return true;
}

// A cell written is a fill of one cell. The call is not virtual: a test
// console that watches fills must not count writes among them.
bool MemoryConsole::WriteCharacter(uint8_t ch, Coord cell) {
  return MemoryConsole::FillCharacter(ch, 1, cell);
}

bool MemoryConsole::WriteAttribute(uint16_t attribute, Coord cell) {
  return MemoryConsole::FillAttribute(attribute, 1, cell);
}

bool MemoryConsole::ScrollBuffer(SmallRect source, SmallRect clip, Coord destination,
                                 uint8_t fillChar, uint16_t fillAttribute) {
  if (!attached_) return false;
  ScrollCells(
      cells_, width_, height_, source, clip, destination,
      [&](Cell& cell) {
        // Blanks left by the scroll count as newly written, so they take the current code page;
        // the second function passes a cell on whole, with the code page it already had.
        cell = Cell{fillChar, fillAttribute, outputCP_};
      },
      [](const Cell& cell) { return cell; });
  return true;
}

// Affects later writes only; cells already on the screen keep their stamp.
bool MemoryConsole::SetOutputCP(uint32_t codePage) {
  if (!attached_) return false;
  outputCP_ = codePage;
  return true;
}

// Works after Detach too, as only the screen side is cut off.
bool MemoryConsole::GetNumberOfInputEvents(uint32_t& count) {
  count = heldSleeps_ > 0 ? 0 : static_cast<uint32_t>(events_.size());
  return true;
}

bool MemoryConsole::ReadInput(InputRecord& record) {
  if (heldSleeps_ > 0 || events_.empty()) return false;
  record = events_.front();
  events_.pop_front();
  return true;
}

// Returns at once whatever the duration. After HoldInputFor(2), the second call makes the queued
// events visible.
void MemoryConsole::Sleep(uint32_t) {
  ++sleeps_;
  if (heldSleeps_ > 0) --heldSleeps_;
}

bool MemoryConsole::InputEnded() {
  return heldSleeps_ == 0 && events_.empty();
}

// Stops at the end of the row rather than running on into the next, so the result can be shorter
// than length.
std::string MemoryConsole::Text(int x, int y, int length) const {
  std::string text;
  for (int i = 0; i < length && Inside(x + i, y); ++i) {
    text += static_cast<char>(At(x + i, y).Char);
  }
  return text;
}

std::string MemoryConsole::WindowRow(int row) const {
  std::string text = Text(window_.Left, window_.Top + row, window_.Right - window_.Left + 1);
  // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void MemoryConsole::FillBuffer(uint8_t ch, uint16_t attribute) {
  for (Cell& c : cells_) c = Cell{ch, attribute, 0};
}

// Writes the cells directly, even when detached, and cuts the text at the row's end: "abc" at
// column 78 of an 80-column buffer leaves only "ab".
void MemoryConsole::PutText(int x, int y, std::string_view text, uint16_t attribute) {
  for (size_t i = 0; i < text.size() && Inside(x + static_cast<int>(i), y); ++i) {
    cells_[Index(x + static_cast<int>(i), y)] = Cell{static_cast<uint8_t>(text[i]), attribute, 0};
  }
}

void MemoryConsole::QueueKeyEvent(bool keyDown, uint16_t virtualKey, uint16_t scanCode, uint8_t ch,
                                  uint32_t state) {
  InputRecord record;
  record.EventType = InputEventType::Key;
  record.KeyEvent = KeyEventRecord{keyDown, 1, virtualKey, scanCode, ch, state};
  events_.push_back(record);
}

void MemoryConsole::QueueKeyDown(uint16_t virtualKey, uint16_t scanCode, uint8_t ch,
                                 uint32_t state) {
  QueueKeyEvent(true, virtualKey, scanCode, ch, state);
}

void MemoryConsole::QueueKeyUp(uint16_t virtualKey, uint16_t scanCode, uint8_t ch, uint32_t state) {
  QueueKeyEvent(false, virtualKey, scanCode, ch, state);
}

void MemoryConsole::QueueKeyPress(uint16_t virtualKey, uint16_t scanCode, uint8_t ch,
                                  uint32_t state) {
  QueueKeyDown(virtualKey, scanCode, ch, state);
  QueueKeyUp(virtualKey, scanCode, ch, state);
}

void MemoryConsole::QueueText(std::string_view text) {
  for (char c : text) {
    uint8_t ch = static_cast<uint8_t>(c);
    TypedKey key = KeyForCharacter(ch);
    // Shift gets its own events around the key, so "A" queues four events and "a" two. Its release
    // carries state 0 because Shift is no longer down by then.
    if (key.shift) QueueKeyDown(VK_SHIFT, 42, 0, SHIFT_PRESSED);
    QueueKeyPress(key.virtualKey, key.scanCode, ch, key.shift ? SHIFT_PRESSED : 0);
    if (key.shift) QueueKeyUp(VK_SHIFT, 42, 0, 0);
  }
}

// A modifier shows only in the state of the key's own two events; unlike QueueText, no separate
// Shift or Ctrl events are queued.
void MemoryConsole::QueueKey(NamedKey key) {
  for (const NamedKeyEvent& k : kNamedKeys) {
    if (k.key == key) QueueKeyPress(k.virtualKey, k.scanCode, k.ch, k.state);
  }
}

// No event here carries a character, so the reader has to compose it from the digit keys. The
// argument must hold only '0' to '9', as each digit indexes the scan code table: '6' gives 77.
void MemoryConsole::QueueAltKeypad(std::string_view digits) {
  // Keypad scan codes of the digits 0 to 9.
  static constexpr uint16_t kKeypadScan[] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  QueueKeyDown(VK_MENU, kScanAlt, 0, LEFT_ALT_PRESSED);
  for (char d : digits) {
    int digit = d - '0';
    uint16_t vk = static_cast<uint16_t>(VK_NUMPAD0 + digit);
    QueueKeyPress(vk, kKeypadScan[digit], 0, LEFT_ALT_PRESSED | NUMLOCK_ON);
  }
  QueueKeyUp(VK_MENU, kScanAlt, 0, NUMLOCK_ON);
}

}  // namespace rtl::testing
