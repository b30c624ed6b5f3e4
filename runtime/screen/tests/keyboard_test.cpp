/*
 * Checks how console key events become bytes, first in the pure decoding of scan codes and then
 * through KeyPressed and ReadKey on an in-memory console. Events are queued after a session has
 * started, and each test reads them back as a program would. The keyboard state is global: a
 * pending key, an Alt code in progress and the Alt-down flag all carry over between calls. That is
 * why each table case builds its own console and session, and why the last test runs two sessions
 * in a row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "testing/screen_session.h"

namespace rtl {
namespace {

using testing::MemoryConsole;
using testing::NamedKey;
using testing::ScreenSession;

// One row of the decoding table: a scan code and modifier bits go in, the code and its kind come
// out. With special false, code is the character itself, such as 13 for Enter.
struct DecodeCase {
  uint16_t scanCode;
  uint32_t state;
  uint8_t code;
  bool special;
};

// Each of these is a single state bit. The right Alt bit alone counts as Alt, while right Alt
// together with left Ctrl is how AltGr is reported, and the ReadKey cases below treat the two
// differently.
constexpr uint32_t kAlt = LEFT_ALT_PRESSED;
constexpr uint32_t kAltGr = RIGHT_ALT_PRESSED;
constexpr uint32_t kCtrl = LEFT_CTRL_PRESSED;
constexpr uint32_t kRCtrl = RIGHT_CTRL_PRESSED;
constexpr uint32_t kShift = SHIFT_PRESSED;

// The modifiers are tried in the order Alt, Ctrl, Shift, and the first one held decides alone.
// Scan code 28 shows it: 166 with Alt, 10 with Ctrl and 13 with Shift or nothing, and still 166
// with all three held. Runs of keys shift by a constant, so testing both ends pins the run: F1 to
// F10 are 59 to 68 and become 104 to 113 under Alt, 94 to 103 under Ctrl and 84 to 93 under Shift.
// A key without an entry under the deciding modifier keeps its scan code and is special.
TEST(DecodeScanCode, FollowsThePcBiosCodes) {
  const DecodeCase cases[] = {
      // Alt, either one: the digit row, Enter, "/", F1 to F10, the keypad, F11, F12.
      {2, kAlt, 120, true},
      {13, kAlt, 131, true},
      {28, kAlt, 166, true},
      {53, kAltGr, 164, true},
      {59, kAlt, 104, true},
      {68, kAlt, 113, true},
      {71, kAlt, 151, true},
      {73, kAlt, 153, true},
      {75, kAlt, 155, true},
      {77, kAlt, 157, true},
      {79, kAlt, 159, true},
      {83, kAlt, 163, true},
      {87, kAlt, 139, true},
      {88, kAltGr, 140, true},
      {1, kAlt, 1, true},    // not listed: stays
      {14, kAlt, 14, true},  // just past the digit row
      {30, kAlt, 30, true},
      {74, kAlt, 74, true},  // keypad minus is not listed under Alt
      {76, kAlt, 76, true},
      {28, kAlt | kCtrl | kShift, 166, true},  // Alt's row comes first
      // Ctrl, either one.
      {15, kCtrl, 148, true},
      {28, kCtrl, 10, false},
      {53, kCtrl, 149, true},
      {55, kRCtrl, 150, true},
      {59, kCtrl, 94, true},
      {68, kCtrl, 103, true},
      {71, kCtrl, 119, true},
      {72, kCtrl, 141, true},
      {73, kCtrl, 132, true},
      {74, kCtrl, 142, true},
      {75, kCtrl, 115, true},
      {76, kCtrl, 143, true},
      {77, kCtrl, 116, true},
      {78, kCtrl, 78, true},
      {79, kCtrl, 117, true},
      {80, kCtrl, 145, true},
      {81, kCtrl, 118, true},
      {82, kCtrl, 146, true},
      {83, kRCtrl, 147, true},
      {87, kCtrl, 137, true},
      {88, kCtrl, 138, true},
      {30, kCtrl, 30, true},
      {28, kCtrl | kShift, 10, false},  // Ctrl's row before Shift's
      // Shift.
      {28, kShift, 13, false},
      {59, kShift, 84, true},
      {68, kShift, 93, true},
      {87, kShift, 135, true},
      {88, kShift, 136, true},
      {71, kShift, 71, true},
      // No modifier.
      {28, 0, 13, false},
      {87, 0, 133, true},
      {88, 0, 134, true},
      {53, 0, 53, true},
      {59, 0, 59, true},
      {75, 0, 75, true},
      {28, ENHANCED_KEY | NUMLOCK_ON, 13, false},  // other state bits change nothing
  };
  // DecodeScanCode takes the modifier state as an argument, so these cases need neither a console
  // nor a session.
  for (const DecodeCase& c : cases) {
    DecodedKey key = DecodeScanCode(c.scanCode, c.state);
    EXPECT_EQ(key.Code, c.code) << "scan " << c.scanCode << " state " << c.state;
    EXPECT_EQ(key.Special, c.special) << "scan " << c.scanCode << " state " << c.state;
  }
}

// The queue function runs once the session is up, so a case can build any sequence of events. An
// extended key takes two entries in bytes, 0 and then its code.
struct ReadKeyCase {
  const char* name;
  std::function<void(MemoryConsole&)> queue;
  std::vector<uint8_t> bytes;  // what ReadKey gives, in order
};

// Queues one key-down record that carries a repeat count, where QueueKeyDown takes no count. The
// record is filled in by hand, and a count of 0 is passed on as it is because one case depends on
// it.
void QueueRepeated(MemoryConsole& console, uint16_t virtualKey, uint16_t scanCode, uint8_t ch,
                   uint32_t state, uint16_t repeats) {
  InputRecord record;
  record.EventType = InputEventType::Key;
  record.KeyEvent = KeyEventRecord{true, repeats, virtualKey, scanCode, ch, state};
  console.QueueEvent(record);
}

constexpr uint16_t kVkShift = 16, kVkControl = 17, kVkAlt = 18, kVkCapsLock = 20, kVkNumLock = 144,
                   kVkScrollLock = 145;

TEST(ReadKey, GivesCharactersAndExtendedKeys) {
  const ReadKeyCase cases[] = {
      {"Letter", [](MemoryConsole& c) { c.QueueText("a"); }, {'a'}},
      {"Capital", [](MemoryConsole& c) { c.QueueText("Q"); }, {'Q'}},
      {"Enter", [](MemoryConsole& c) { c.QueueKey(NamedKey::Enter); }, {13}},
      {"KeypadEnterIsAnOrdinaryKey",
       [](MemoryConsole& c) { c.QueueKey(NamedKey::KeypadEnter); },
       {13}},
      {"CtrlEnterIsALineFeed", [](MemoryConsole& c) { c.QueueKey(NamedKey::CtrlEnter); }, {10}},
      {"Left", [](MemoryConsole& c) { c.QueueKey(NamedKey::Left); }, {0, 75}},
      {"Home", [](MemoryConsole& c) { c.QueueKey(NamedKey::Home); }, {0, 71}},
      {"End", [](MemoryConsole& c) { c.QueueKey(NamedKey::End); }, {0, 79}},
      {"KeypadSlash", [](MemoryConsole& c) { c.QueueKey(NamedKey::KeypadSlash); }, {0, 53}},
      {"F12", [](MemoryConsole& c) { c.QueueKey(NamedKey::F12); }, {0, 134}},
      {"ShiftTab", [](MemoryConsole& c) { c.QueueKey(NamedKey::ShiftTab); }, {0, 15}},
      {"Tab", [](MemoryConsole& c) { c.QueueKey(NamedKey::Tab); }, {9}},
      {"LeftAltWithALetter", [](MemoryConsole& c) { c.QueueKeyDown('X', 45, 'x', kAlt); }, {0, 45}},
      {"AltGrCharacterIsTyped",
       [](MemoryConsole& c) { c.QueueKeyDown('Q', 16, '@', kAltGr | kCtrl); },
       {'@'}},
      {"ModifiersKeyUpsAndOtherEventsAreSkipped",
       [](MemoryConsole& c) {
         // These six presses carry neither a character nor a scan code and must be passed over by
         // their virtual key. The key release and the foreign event after them must vanish too,
         // leaving z as the first byte.
         for (uint16_t vk :
              {kVkShift, kVkControl, kVkAlt, kVkCapsLock, kVkNumLock, kVkScrollLock}) {
           c.QueueKeyDown(vk, 0, 0, 0);
         }
         c.QueueKeyUp('A', 30, 'a', 0);
         InputRecord other;
         other.EventType = InputEventType::Other;
         c.QueueEvent(other);
         c.QueueText("z");
       },
       {'z'}},
      {"AltKeypad65IsA", [](MemoryConsole& c) { c.QueueAltKeypad("65"); }, {'A'}},
      {"AltKeypadCodesWrapAt256", [](MemoryConsole& c) { c.QueueAltKeypad("321"); }, {'A'}},
      {"AltKeypadCodeZeroGivesNothing",
       [](MemoryConsole& c) {
         // A finished code of 0 cannot be told from no key at all, since a ScanCode of 0 means
         // that nothing is pending. The read therefore goes on to k.
         c.QueueAltKeypad("0");
         c.QueueText("k");
       },
       {'k'}},
      {"AltReleasedWithoutDigitsGivesNothing",
       [](MemoryConsole& c) {
         // Tapping Alt alone ends a code to which no digit was added, so the release must not
         // deliver a character.
         c.QueueKeyDown(kVkAlt, 56, 0, kAlt);
         c.QueueKeyUp(kVkAlt, 56, 0, 0);
         c.QueueText("k");
       },
       {'k'}},
      {"ArrowKeysCountAsKeypadDigitsWithAlt",
       [](MemoryConsole& c) {
         // The digits are recognised by scan code, not by character: 77 is the 6 and 76 the 5, and
         // both events carry character 0. The code grows from 6 to 6 * 10 + 5 = 65, and releasing
         // Alt delivers it as A.
         c.QueueKeyDown(kVkAlt, 56, 0, kAltGr);
         c.QueueKeyDown(0x27, 77, 0, kAltGr | ENHANCED_KEY);  // Right, the 6
         c.QueueKeyDown(0x0C, 76, 0, kAltGr);                 // keypad 5
         c.QueueKeyUp(kVkAlt, 56, 0, 0);
       },
       {'A'}},
      {"AltWithAGreyKeyButNoAltPressIsThatKey",  // as a terminal reports Alt
       [](MemoryConsole& c) {
         // The Alt bit in the state is not enough to start a keypad code; an Alt press must have
         // been seen first. Without one the keys decode under Alt, 77 to 157 and 71 to 151, and
         // each arrives behind a 0.
         c.QueueKeyDown(0x27, 77, 0, kAlt | ENHANCED_KEY);
         c.QueueKeyDown(0x24, 71, 0, kAltGr | ENHANCED_KEY);
         c.QueueText("k");
       },
       {0, 157, 0, 151, 'k'}},
      // A console merges a held key's repeats into one record when the
      // program reads more slowly than the key repeats.
      {"RepeatCountTypesTheKeyThatManyTimes",
       [](MemoryConsole& c) {
         // One record with a count of 3 must give three separate reads before the next event is
         // taken, or b would overtake the remaining repeats.
         QueueRepeated(c, 'A', 30, 'a', 0, 3);
         c.QueueText("b");
       },
       {'a', 'a', 'a', 'b'}},
      {"RepeatedExtendedKey",
       [](MemoryConsole& c) { QueueRepeated(c, 0x25, 75, 0, ENHANCED_KEY, 2); },
       {0, 75, 0, 75}},
      {"RepeatedKeypadDigitWithAlt",
       [](MemoryConsole& c) {
         // The repeat count applies to digits as well: the code goes 1, 11, 111, and 111 is the
         // letter o.
         c.QueueKeyDown(kVkAlt, 56, 0, kAlt);
         QueueRepeated(c, 0x61, 79, 0, kAlt, 3);  // keypad 1, three times: 111
         c.QueueKeyUp(kVkAlt, 56, 0, 0);
       },
       {'o'}},
      {"RepeatCountZeroIsOneKey",
       [](MemoryConsole& c) { QueueRepeated(c, 'A', 30, 'a', 0, 0); },
       {'a'}},
      // AltGr (right Alt with left Ctrl) types characters, even on the
      // keypad; it never starts a code typed there.
      {"AltGrWithTheKeypadTypesItsCharacter",
       [](MemoryConsole& c) {
         // Both keypad keys carry characters here, and those win over the digits. Taken as a
         // keypad code, the same presses would make 65 and give A when Alt is released, instead of
         // 6 and 5.
         c.QueueKeyDown(kVkControl, 29, 0, kCtrl);
         c.QueueKeyDown(kVkAlt, 56, 0, kAltGr | kCtrl | ENHANCED_KEY);
         c.QueueKeyDown(0x66, 77, '6', kAltGr | kCtrl | NUMLOCK_ON);
         c.QueueKeyDown(0x65, 76, '5', kAltGr | kCtrl | NUMLOCK_ON);
         c.QueueKeyUp(kVkAlt, 56, 0, kCtrl | ENHANCED_KEY);
         c.QueueKeyUp(kVkControl, 29, 0, 0);
       },
       {'6', '5'}},
      {"AltGrCharacterWhileAltGrIsHeldDown",
       [](MemoryConsole& c) {
         c.QueueKeyDown(kVkAlt, 56, 0, kAltGr | kCtrl | ENHANCED_KEY);
         c.QueueKeyDown('7', 8, '{', kAltGr | kCtrl);
         c.QueueKeyUp(kVkAlt, 56, 0, kCtrl | ENHANCED_KEY);
       },
       {'{'}},
      {"TwoKeysInOrder",
       [](MemoryConsole& c) {
         c.QueueKey(NamedKey::Right);
         c.QueueText("b");
       },
       {0, 77, 'b'}},
  };
  // The closing KeyPressed runs through whatever events remain, so a case also fails when its keys
  // produce more bytes than listed.
  for (const ReadKeyCase& c : cases) {
    MemoryConsole console;
    ScreenSession session(console);
    c.queue(console);
    for (uint8_t expected : c.bytes) EXPECT_EQ(ReadKey(), expected) << c.name;
    EXPECT_FALSE(KeyPressed()) << c.name;
  }
}

// KeyPressed has to take an event to learn whether it makes a key, and it keeps that key for
// ReadKey. A second call must answer from the kept key; if it took another event, a would be lost.
TEST(KeyPressed, APendingKeyTakesNoFurtherEvents) {
  MemoryConsole console;
  ScreenSession session(console);
  console.QueueText("ab");
  size_t events = console.PendingEvents();

  EXPECT_TRUE(KeyPressed());
  size_t afterFirst = console.PendingEvents();
  EXPECT_TRUE(KeyPressed());

  EXPECT_EQ(afterFirst, events - 1);
  EXPECT_EQ(console.PendingEvents(), afterFirst);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
}

// Input held back is not input that has ended: ReadKey sleeps and looks again, here five times,
// until k is let through.
TEST(ReadKey, SleepsWhileNoKeyHasComeYet) {
  MemoryConsole console;
  ScreenSession session(console);
  console.QueueText("k");
  console.HoldInputFor(5);

  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(console.Sleeps(), 5);
}

TEST(ReadKey, GivesCtrlZAtOnceWhenInputHasEnded) {
  MemoryConsole console;
  ScreenSession session(console);

  EXPECT_EQ(ReadKey(), CtrlZ);
  EXPECT_EQ(console.Sleeps(), 0);
}

// Whatever one session leaves (a pending extended key, a keypad code half
// typed with Alt held, another window) is gone once the driver starts again.
TEST(CrtStart, SetsEveryFieldOfTheScreenStateAfresh) {
  {
    // The inner block ends the first session before the second one starts. What the driver keeps
    // in globals outlives that block, so only a fresh start can clear it.
    MemoryConsole first;
    ScreenSession session(first);
    first.QueueKey(NamedKey::Right);
    EXPECT_EQ(ReadKey(), 0);  // Right's code is left pending
    first.QueueKeyDown(kVkAlt, 56, 0, kAltGr);
    first.QueueKeyDown(0x27, 77, 0, kAltGr | ENHANCED_KEY);  // the keypad's 6
    EXPECT_TRUE(KeyPressed());
  }
  // This window differs from the default in place, size and attribute, so values left from the
  // first session would show. The zero-based rectangle 2, 3, 30, 8 becomes the one-based window 3,
  // 4, 31, 9.
  MemoryConsole second(40, 12, SmallRect{2, 3, 30, 8}, 0x1F);
  ScreenSession session(second);
  EXPECT_FALSE(KeyPressed());
  // An Alt release with no code in progress makes no key, so k must be the first one read.
  second.QueueKeyUp(kVkAlt, 56, 0, 0);
  second.QueueText("k");
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(TextAttr, 0x1F);
  EXPECT_EQ(WindMinX, 3);
  EXPECT_EQ(WindMinY, 4);
  EXPECT_EQ(WindMaxX, 31);
  EXPECT_EQ(WindMaxY, 9);
}

}  // namespace
}  // namespace rtl
