#pragma once
// One table of console operations and what every console must make of them:
// the cells (byte and attribute), the cursor, the answers of the operations
// that answer, and the key events that typed keys become. The in-memory
// console, the terminal console in a real terminal and the Windows console
// under Wine are all held to it, so none of them can drift from the others.
//
// A screen case starts from a prepared window (every cell '.' in attribute
// 7, the cursor at its top-left) of 80 x 25 cells, whose screen buffer is the
// window itself; coordinates are the window's, 0-based.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

namespace rtl::testing {

class MemoryConsole;

constexpr int kContractWidth = 80;
constexpr int kContractHeight = 25;

// The operations of a case, on a console whose window starts at `origin`;
// the answers of those that answer, each "1" or "0" or a number and a blank.
using ContractOperations = std::string (*)(Console& console, Coord origin);

struct ScreenCase {
  const char* name;
  ContractOperations operations;
  std::string answers;
  // Rows that differ from the prepared ones: the row and its bytes from
  // column 0, the rest of it still '.'.
  std::vector<std::pair<int, std::string>> rows;
  // Rows whose attributes differ: a letter per cell from column 0 (see
  // AttributeOfLetter), the rest 7.
  std::vector<std::pair<int, std::string>> attributes;
  Coord cursor;
};

const std::vector<ScreenCase>& ScreenCases();

// Every cell '.' in attribute 7, the cursor at the window's top-left.
void PrepareScreen(Console& console, Coord origin);

// A whole window: a row of bytes and a row of attribute letters each.
struct ContractScreen {
  std::vector<std::string> bytes;
  std::vector<std::string> attributes;
  Coord cursor;
};
ContractScreen ExpectedScreen(const ScreenCase& c);

// The attributes the cases use, by letter: '.' 0x07 (the terminal's default
// colours), 'b' 0x1F, 'r' 0x4E, 'k' 0x70; '?' for any other.
uint16_t AttributeOfLetter(char letter);
char LetterOfAttribute(uint16_t attribute);

// A key typed and the key-down event it must become. Modifier keys' own
// events are not looked at; of the state only Shift, Ctrl and Alt count
// (ContractKeyState). The enhanced flag does not: Wine's console sets it
// for no key, and the keyboard decodes every key the same without it (the
// keys it marks carry character 0, or are Enter and the keypad slash, which
// decode to the same byte either way).
struct KeyCase {
  const char* name;
  const char* tmuxKeys;             // what tmux send-keys takes to type it
  void (*queue)(MemoryConsole& m);  // the same key on the in-memory console
  uint16_t virtualKey;
  uint16_t scanCode;
  uint8_t ch;
  uint32_t state;
};

const std::vector<KeyCase>& KeyCases();
uint32_t ContractKeyState(uint32_t controlKeyState);
// Whether the event is one a key case is held against: a key going down
// that is not Shift, Ctrl or Alt.
bool IsContractKeyEvent(const InputRecord& record);
// "" when the event is the case's, else what differs.
std::string KeyMismatch(const KeyCase& c, const KeyEventRecord& got);

}  // namespace rtl::testing
