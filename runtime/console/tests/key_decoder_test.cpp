// Byte sequences from a terminal (or a file) to key events, as a Windows
// console would report the same keys.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/virtual_keys.h"

namespace rtl {
namespace {

// Feeds bytes to a KeyDecoder and holds the key events it hands back against a table of expected
// keys. Each case in kCases sets up its own decoder, passes its reads one after another with the
// end of each marked, lets the wait run out where kPause stands, and only then takes the events.
// Key keeps the four event fields compared there. A second test looks at what the decoder holds
// between single bytes, and a third at the table by which the upper half of a single-byte
// character set becomes code page 437 bytes.
struct Key {
  uint16_t vk;
  uint16_t scan;
  uint8_t ch;
  uint32_t state;
  bool operator==(const Key&) const = default;
};

// GoogleTest prints a mismatch with this. The character goes out as a number, since a uint8_t
// would print as a raw byte, at times a control code, and std::dec is put back because the base
// stays set on the stream.
std::ostream& operator<<(std::ostream& os, const Key& k) {
  return os << "{vk " << k.vk << ", scan " << k.scan << ", ch " << int(k.ch) << ", state 0x"
            << std::hex << k.state << std::dec << "}";
}

// Stands between two reads: the wait for the rest of a sequence runs out.
const std::string kPause = "<pause>";

// The fields are filled in order, so a case that sets a later one spells out those before it. With
// reads and keys alone, a case runs as bytes from a file, not UTF-8.
struct Case {
  const char* name;
  // Where a read ends can matter. From a terminal, ESC ending one read and d in the next are Esc
  // and the letter; both in one read are Alt-D.
  std::vector<std::string> reads;
  std::vector<Key> keys;
  // With it, C3 A9 is one character, e acute, and types code page 437's 82. Without it or a
  // character set, each byte from 128 up types itself, so E9 stays E9.
  bool utf8 = false;
  // It changes how doubtful input is read: CR and LF in two reads are one Enter from a file but
  // two from a terminal, and ESC [ left unfinished when the wait runs out is dropped from a file
  // but is Alt-[ from a terminal.
  bool terminal = false;  // from a terminal in raw mode, not a file
  HighByteKeys highBytes = HighBytesAsThemselves();
  // Null means that no such set is in force. A set keeps state between bytes, so each case that
  // uses one makes its own.
  std::shared_ptr<MultiByteCharset> multiByte = nullptr;
};

// A set of two bytes a character, as GB18030's and Big5's are: a lead byte
// from 81 up, then a byte from 30 up, digits included. Only A8 A6 is a
// character code page 437 has (e acute).
class TwoByteSet final : public MultiByteCharset {
 public:
  // Returns 0 when the character needs another byte, 1 when c holds a character, and -1 when the
  // bytes are none. A8 gives 0 and then A6 gives 1 with U+00E9; 81 gives 0 and then 30 gives 1
  // with U+4E00, where 30 is also the digit 0 and must not be typed as a key.
  int Take(uint8_t byte, char32_t& c) override {
    if (lead_ == 0) {
      if (byte >= 0x81) {
        lead_ = byte;
        return 0;
      }
      return -1;
    }
    uint8_t lead = lead_;
    // Cleared before the second byte is looked at, so a refused pair leaves no lead behind. After
    // A8 0D the answer is -1, and a following A8 counts as a new lead.
    lead_ = 0;
    if (byte < 0x30) return -1;
    c = lead == 0xA8 && byte == 0xA6 ? U'\u00E9' : U'\u4E00';
    return 1;
  }
  void Reset() override { lead_ = 0; }

 private:
  uint8_t lead_ = 0;
};

// A terminal in Latin-9 (ISO-8859-15): its bytes are the code points of
// Latin-1 but for eight, the euro sign at A4 among them.
const HighByteKeys kLatin9 = HighByteKeysOf([](uint8_t byte, char32_t& c) {
  // A4 alone is remapped; the case that uses this set types none of the other seven. A byte such
  // as 9B becomes the control U+009B, for which code page 437 has no glyph.
  c = byte == 0xA4 ? U'\u20AC' : byte;
  return true;
});

constexpr uint32_t kCtrl = LEFT_CTRL_PRESSED;
constexpr uint32_t kAlt = LEFT_ALT_PRESSED;
constexpr uint32_t kShift = SHIFT_PRESSED;
// Sets the grey keys apart from the keypad keys that share their scan codes: 72 is both Up, with
// this flag, and keypad 8, without it.
constexpr uint32_t kGrey = ENHANCED_KEY;

const Key kEnter{VK_RETURN, 28, 13, 0};
const Key kEsc{VK_ESCAPE, 1, 27, 0};
const Key kUp{VK_UP, 72, 0, kGrey};
const Key kLeft{VK_LEFT, 75, 0, kGrey};
const Key kHome{VK_HOME, 71, 0, kGrey};
const Key kEnd{VK_END, 79, 0, kGrey};
const Key kBackspace{VK_BACK, 14, 8, 0};
Key Letter(char c, uint16_t scan) {
  // The virtual key code of a letter is its capital's ASCII code, so 'a' gives vk 65 and ch 97.
  // This holds for a to z without Shift; a capital is written out with kShift, as 'Z' is in the
  // first case.
  return {static_cast<uint16_t>(c - 'a' + 'A'), scan, uint8_t(c), 0};
}
Key Keypad(int digit, uint16_t scan) {
  return {static_cast<uint16_t>(VK_NUMPAD0 + digit), scan, static_cast<uint8_t>('0' + digit), 0};
}
Key FunctionKey(int n, uint16_t scan, uint32_t state = 0) {
  // The virtual key codes run on without a gap, so n = 10 gives VK_F1 + 9. The scan codes jump,
  // from 68 for F10 to 87 for F11, and so are passed in.
  return {static_cast<uint16_t>(VK_F1 + n - 1), scan, 0, state};
}

// Modifiers arrive as 1 plus a sum of Shift 1, Alt 2 and Ctrl 4: in ESC [1;5C the 5 is 1 + 4, Ctrl
// with Right, while 2 is Shift and 3 is Alt. A value like 99 gives no key at all. Many dropped
// sequences are followed by a plain letter, which shows that the drop ended at the right byte.
// Some literals are broken in two after a hex escape, because the escape would take a following
// digit or letter from a to f as part of itself.
const Case kCases[] = {
    {"printable keys",
     {"aZ1! /"},
     {Letter('a', 30),
      {'Z', 44, 'Z', kShift},
      {'1', 2, '1', 0},
      {'1', 2, '!', kShift},
      {VK_SPACE, 57, ' ', 0},
      {VK_OEM_2, 53, '/', 0}}},
    {"CR is Enter", {"\r"}, {kEnter}},
    {"LF is Enter", {"\n"}, {kEnter}},
    {"CR LF is one Enter", {"\r\n"}, {kEnter}},
    {"CR LF split across reads", {"\r", "\n"}, {kEnter}},
    {"two CRs, two LFs", {"\r\r\n\n"}, {kEnter, kEnter, kEnter}},
    {"from a terminal too, LF and CR LF are Enter",
     {"\r\n\n", "a\n"},
     {kEnter, kEnter, Letter('a', 30), kEnter},
     false,
     true},
    {"from a terminal, an LF in a later read than the CR is Ctrl-J, another Enter",
     {"\r", "\n"},
     {kEnter, kEnter},
     false,
     true},
    {"Backspace as BS and as DEL", {"\x08\x7f"}, {kBackspace, kBackspace}},
    {"Tab and Shift-Tab", {"\t\x1b[Z"}, {{VK_TAB, 15, 9, 0}, {VK_TAB, 15, 9, kShift}}},
    {"Ctrl-letters",
     {"\x01\x13\x19\x1a"},
     {{'A', 30, 1, kCtrl}, {'S', 31, 19, kCtrl}, {'Y', 21, 25, kCtrl}, {'Z', 44, 26, kCtrl}}},
    {"NUL is Ctrl-Space, with no character", {std::string(1, '\0')}, {{VK_SPACE, 57, 0, kCtrl}}},
    {"arrows, normal and application mode", {"\x1b[A\x1bOD"}, {kUp, kLeft}},
    {"arrows with modifiers",
     {"\x1b[1;5C\x1b[1;2D\x1b[1;3A"},
     {{VK_RIGHT, 77, 0, kGrey | kCtrl},
      {VK_LEFT, 75, 0, kGrey | kShift},
      {VK_UP, 72, 0, kGrey | kAlt}}},
    {"Home in each encoding", {"\x1b[H\x1bOH\x1b[1~\x1b[7~"}, {kHome, kHome, kHome, kHome}},
    {"End in each encoding", {"\x1b[F\x1bOF\x1b[4~\x1b[8~"}, {kEnd, kEnd, kEnd, kEnd}},
    {"Insert, Delete, Page Up, Page Down",
     {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
     {{VK_INSERT, 82, 0, kGrey},
      {VK_DELETE, 83, 0, kGrey},
      {VK_PRIOR, 73, 0, kGrey},
      {VK_NEXT, 81, 0, kGrey}}},
    {"F1 to F4",
     {"\x1bOP\x1bOQ\x1bOR\x1bOS"},
     {FunctionKey(1, 59), FunctionKey(2, 60), FunctionKey(3, 61), FunctionKey(4, 62)}},
    {"F5 to F12",
     {"\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"},
     {FunctionKey(5, 63), FunctionKey(6, 64), FunctionKey(10, 68), FunctionKey(11, 87),
      FunctionKey(12, 88)}},
    {"F keys of the Linux console and with Shift",
     {"\x1b[[A\x1b[[E\x1b[1;2P\x1b[11~"},
     {FunctionKey(1, 59), FunctionKey(5, 63), FunctionKey(1, 59, kShift), FunctionKey(1, 59)}},
    {"keypad slash and Enter",
     {"\x1bOo\x1bOM"},
     {{VK_DIVIDE, 53, '/', kGrey}, {VK_RETURN, 28, 13, kGrey}}},
    {"keypad digits in application mode",
     {"\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy"},
     {{VK_NUMPAD0, 82, '0', 0},
      Keypad(1, 79),
      Keypad(2, 80),
      Keypad(3, 81),
      Keypad(4, 75),
      Keypad(5, 76),
      Keypad(6, 77),
      Keypad(7, 71),
      Keypad(8, 72),
      Keypad(9, 73)}},
    {"keypad operators in application mode",
     {"\x1bOj\x1bOk\x1bOm\x1bOn\x1bOX"},
     {{VK_MULTIPLY, 55, '*', 0},
      {VK_ADD, 78, '+', 0},
      {VK_SUBTRACT, 74, '-', 0},
      {VK_DECIMAL, 83, '.', 0},
      {VK_OEM_PLUS, 13, '=', 0}}},
    {"keypad 5, in either mode, is the key with no character",
     {"\x1b[E\x1bOE"},
     {{VK_CLEAR, 76, 0, 0}, {VK_CLEAR, 76, 0, 0}}},
    {"lone Esc, once the wait has run out", {"\x1b", kPause}, {kEsc}},
    {"lone Esc, then a letter after the wait", {"\x1b", kPause, "d"}, {kEsc, Letter('d', 32)}},
    {"Esc Esc", {"\x1b\x1b", kPause}, {kEsc, kEsc}},
    {"three Escs", {"\x1b\x1b\x1b", kPause}, {kEsc, kEsc, kEsc}},
    {"from a terminal, Esc, then Alt with a letter",
     {"\x1b\x1bx"},
     {kEsc, {'X', 45, 'x', kAlt}},
     false,
     true},
    {"from a terminal, Alt as the Esc prefix",
     {"\x1bx\x1b\x7f"},
     {{'X', 45, 'x', kAlt}, {VK_BACK, 14, 8, kAlt}},
     false,
     true},
    {"from a terminal, Alt as an Esc before a grey key's sequence, never an Esc key",
     {"\x1b\x1b[D\x1b\x1bOA\x1b\x1b[1~"},
     {{VK_LEFT, 75, 0, kGrey | kAlt}, {VK_UP, 72, 0, kGrey | kAlt}, {VK_HOME, 71, 0, kGrey | kAlt}},
     false,
     true},
    {"from a file, no Alt: Esc before a control, an Esc or a byte from 128 up is the Esc key",
     {"\x1b\r\x1b\x7f\x1b\x1b[D\x1b\xe9"},
     {kEsc, kEnter, kEsc, kBackspace, kEsc, kLeft, kEsc, {0, 0, 0xE9, 0}}},
    {"from a terminal, an Esc that ends a read is the Esc key",
     {"ab\x1b", "d\r", "\x1b", "\x1b", "\r"},
     {Letter('a', 30), Letter('b', 48), kEsc, Letter('d', 32), kEnter, kEsc, kEsc, kEnter},
     false,
     true},
    {"from a terminal, Alt comes as Esc and the key in one read",
     {"\x1b"
      "d\x1b\r"},
     {{'D', 32, 'd', kAlt}, {VK_RETURN, 28, 13, kAlt}},
     false,
     true},
    {"from a terminal, a sequence or string split after its Esc goes on",
     {"\x1b", "[A", "\x1b", "OD", "\x1b", "]0;title\x07x"},
     {kUp, kLeft, Letter('x', 45)},
     false,
     true},
    {"from a file, where a read ends means nothing: Esc and a letter are an escape",
     {"\x1b", "d", "\x1b", "[", "A"},
     {kUp}},
    {"from a terminal, Esc, then a bare CSI start after the wait",
     {"\x1b\x1b[", kPause},
     {kEsc, {VK_OEM_4, 26, '[', kAlt}},
     false,
     true},
    {"sequence split across two reads", {"\x1b[", "A"}, {kUp}},
    {"sequence split three ways", {"\x1b", "[1;5", "C"}, {{VK_RIGHT, 77, 0, kGrey | kCtrl}}},
    {"from a terminal, a bare CSI start after the wait is Alt-[",
     {"\x1b[", kPause},
     {{VK_OEM_4, 26, '[', kAlt}},
     false,
     true},
    {"from a file, a bare CSI start at the end is dropped", {"a\x1b[", kPause}, {Letter('a', 30)}},
    {"unfinished sequence after the wait is dropped", {"\x1b[1;", kPause, "x"}, {Letter('x', 45)}},
    {"unknown tilde code dropped whole", {"\x1b[99~a"}, {Letter('a', 30)}},
    {"mouse reports dropped whole: SGR, urxvt, X10",
     {"\x1b[<0;10;5Mb\x1b[32;10;5Mc\x1b[M !!d"},
     {Letter('b', 48), Letter('c', 46), Letter('d', 32)}},
    {"X10 mouse report split across reads, bytes from 128 up in it",
     {"\x1b[M", " \xe0",
      "\xc3"
      "e"},
     {Letter('e', 18)},
     false,
     true},
    {"mouse report with values in UTF-8",
     {"\x1b[M \xc3\xbf\xc2\x80"
      "f"},
     {Letter('f', 33)},
     true},
    {"mouse report cut short: the control byte counts", {"\x1b[M \r"}, {kEnter}},
    // Every escape sequence that names no key is dropped whole, by the
    // grammar of ECMA-35 and ECMA-48, from a terminal as from a file.
    {"nF escapes dropped whole: Esc, intermediates, a final byte",
     {"a\x1b(0b\x1b#8c\x1b%Gd\x1b Ne\x1b$)Bf\x1b(\x7e"
      "g"},
     {Letter('a', 30), Letter('b', 48), Letter('c', 46), Letter('d', 32), Letter('e', 18),
      Letter('f', 33), Letter('g', 34)}},
    {"nF escapes dropped whole from a terminal too",
     {"\x1b(0|\x1b#8|\x1b%G|\x1b N|"},
     {{VK_OEM_5, 43, '|', kShift},
      {VK_OEM_5, 43, '|', kShift},
      {VK_OEM_5, 43, '|', kShift},
      {VK_OEM_5, 43, '|', kShift}},
     false,
     true},
    {"nF escape split across reads",
     {"\x1b(", "0x", "\x1b", "#", "8y"},
     {Letter('x', 45), Letter('y', 21)}},
    {"from a terminal, nF escape split across reads, after its Esc too",
     {"\x1b", "(", "0x"},
     {Letter('x', 45)},
     false,
     true},
    {"nF escape cut short by the end of a file: dropped",
     {"a\x1b(", kPause, "\x1b #", kPause},
     {Letter('a', 30)}},
    {"nF escape cut short by a control byte: dropped, the byte counts", {"\x1b(\r"}, {kEnter}},
    {"from a terminal, Esc and one intermediate alone is Alt with its key",
     {"\x1b(", kPause, "\x1b ", kPause, "\x1b(\r"},
     {{'9', 10, '(', kShift | kAlt},
      {VK_SPACE, 57, ' ', kAlt},
      {'9', 10, '(', kShift | kAlt},
      kEnter},
     false,
     true},
    {"from a file, Fp, Fe and Fs escapes dropped whole",
     {"\x1b"
      "7a\x1b=b\x1b"
      "Dc\x1b"
      "Ed\x1bMe\x1b\\f\x1b"
      "cg\x1b~h"},
     {Letter('a', 30), Letter('b', 48), Letter('c', 46), Letter('d', 32), Letter('e', 18),
      Letter('f', 33), Letter('g', 34), Letter('h', 35)}},
    {"from a terminal, Esc and one byte is Alt with that key (Fp, Fe, Fs alike)",
     {"\x1b"
      "7\x1b"
      "D\x1b"
      "c"},
     {{'7', 8, '7', kAlt}, {'D', 32, 'D', kShift | kAlt}, {'C', 46, 'c', kAlt}},
     false,
     true},
    {"SS2 dropped with the character it shifts, SS3 with an unknown one",
     {"\x1bNxa\x1bO~b"},
     {Letter('a', 30), Letter('b', 48)}},
    {"SS2 split across reads, and cut short by the end of a file",
     {"\x1bN", "xa\x1bN", kPause},
     {Letter('a', 30)}},
    {"from a terminal, SS2 alone is Alt-N",
     {"\x1bN", kPause},
     {{'N', 49, 'N', kShift | kAlt}},
     false,
     true},
    {"control sequences with intermediates or private markers dropped whole",
     {"\x1b[2 qa\x1b[!pb\x1b[?25lc\x1b[>0;1cd"},
     {Letter('a', 30), Letter('b', 48), Letter('c', 46), Letter('d', 32)}},
    {"control sequence cut short by the end of a file: dropped",
     {"a\x1b[1;", kPause},
     {Letter('a', 30)}},
    {"device attributes reply dropped whole", {"\x1b[?1;2c"}, {}},
    {"late cursor-position report dropped whole", {"\x1b[5;10R"}, {}},
    {"modifier no terminal sends", {"\x1b[1;99A"}, {}},
    {"unknown SS3 key dropped", {"\x1bOz"}, {}},
    {"overlong sequence dropped whole",
     {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12A", "c"},
     {Letter('c', 46)}},
    {"paste markers dropped, pasted text typed",
     {"\x1b[200~hi\x1b[201~"},
     {Letter('h', 35), Letter('i', 23)}},
    {"a control byte ends a sequence, and counts", {"\x1b[1\r"}, {kEnter}},
    {"strings dropped whole, to BEL or ST",
     {"a\x1b]0;title\x07"
      "b\x1bP1$r0m\x1b\\c\x1b_apc\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\d"},
     {Letter('a', 30), Letter('b', 48), Letter('c', 46), Letter('d', 32)}},
    {"string split across reads", {"\x1b]11;rgb:", "0000/0000\x1b", "\\e"}, {Letter('e', 18)}},
    {"string ended by a new sequence", {"\x1b]52;c;aGk=\x1b[A"}, {kUp}},
    {"string abandoned by CAN",
     {"\x1bPxyz\x18"
      "f"},
     {Letter('f', 33)}},
    {"string never ended stops at the line's end", {"\x1b]0;no end\rg"}, {kEnter, Letter('g', 34)}},
    {"string never ended, dropped once the wait runs out",
     {"\x1b]0;no end", kPause, "h"},
     {Letter('h', 35)}},
    {"from a terminal, a string introducer alone is Alt with its key",
     {"\x1b]", kPause, "\x1bP", kPause},
     {{VK_OEM_6, 27, ']', kAlt}, {'P', 25, 'P', kShift | kAlt}},
     false,
     true},
    {"from a terminal, a string introducer, then Esc",
     {"\x1b]\x1b", kPause},
     {{VK_OEM_6, 27, ']', kAlt}, kEsc},
     false,
     true},
    {"from a file, a string cut short by the end is dropped, an Esc after it is the Esc key",
     {"\x1b]", kPause, "\x1b]0;t", kPause, "\x1b]\x1b", kPause},
     {kEsc}},
    {"bytes from 128 up, from a file", {"\xe9\xc9"}, {{0, 0, 0xE9, 0}, {0, 0, 0xC9, 0}}},
    {"UTF-8 typed as code page 437",
     {"\xc3\xa9\xe2\x95\x94"},
     {{0, 0, 0x82, 0}, {0, 0, 0xC9, 0}},
     true},
    {"UTF-8 split across reads", {"\xc3", "\xa9"}, {{0, 0, 0x82, 0}}, true},
    {"UTF-8 with no code page 437 glyph dropped",
     {"\xe2\x82\xac"
      "a"},
     {Letter('a', 30)},
     true},
    {"UTF-8 glyphs of control bytes are not typed as those keys",
     {"\xe2\x86\x90"  // the glyph of 27, Esc
      "\xe2\x99\xaa"  // of 13, Enter
      "\xe2\x97\x98"  // of 8, Backspace
      "\xe2\x8c\x82"  // of 127
      "\xe2\x98\xba"  // of 1
      "a"},
     {Letter('a', 30)},
     true},
    {"overlong UTF-8 and surrogates dropped",
     {"\xc0\xaf\xc1\x81\xe0\x81\x81\xe0\x83\xa9\xf0\x80\x81\x81\xed\xa0\x80"
      "a"},
     {Letter('a', 30)},
     true},
    {"Alt with a character beyond ASCII", {"\x1b\xc3\xa9"}, {{0, 0, 0x82, kAlt}}, true, true},
    {"from a terminal, Alt with a byte from 128 up",
     {"\x1b\xe9"},
     {{0, 0, 0xE9, kAlt}},
     false,
     true},
    {"an Esc alone, then a character beyond ASCII",
     {"\x1b", "\xc3\xa9"},
     {kEsc, {0, 0, 0x82, 0}},
     true,
     true},
    {"single-byte charset typed as code page 437, C1 controls and glyphs it lacks dropped",
     {"\xe9\xc7\xa4\x9b\xb6\xa0"
      "a"},
     {{0, 0, 0x82, 0}, {0, 0, 0x80, 0}, {0, 0, 0xFF, 0}, Letter('a', 30)},
     false,
     true,
     kLatin9},
    {"multi-byte set: each character typed whole, none of its bytes alone",
     {"\xa8\xa6\x81\x30\x80"
      "a\xa8",
      "\xa6"},
     {{0, 0, 0x82, 0}, Letter('a', 30), {0, 0, 0x82, 0}},
     false,
     true,
     HighBytesAsThemselves(),
     std::make_shared<TwoByteSet>()},
    {"multi-byte set: a character cut short is dropped, what cut it counts",
     {"\xa8\r\xa8 \x1b\xa8\xa6\xa8", kPause, "b"},
     {kEnter, {VK_SPACE, 57, ' ', 0}, {0, 0, 0x82, kAlt}, Letter('b', 48)},
     false,
     true,
     HighBytesAsThemselves(),
     std::make_shared<TwoByteSet>()},
    {"UTF-8 cut short dropped",
     {"\xc3"
      "a"},
     {Letter('a', 30)},
     true},
};

TEST(KeyDecoder, BytesBecomeKeyEvents) {
  for (const Case& c : kCases) {
    KeyDecoder decoder(c.utf8, c.terminal, c.highBytes, c.multiByte);
    for (const std::string& read : c.reads) {
      if (read == kPause) {
        decoder.Expire();
      } else {
        // The length is passed because a read may hold a NUL, as the one for Ctrl-Space does;
        // going by a terminating zero would feed nothing.
        decoder.Feed(reinterpret_cast<const uint8_t*>(read.data()), read.size());
        // Marks a boundary the bytes alone don't show. Without it, a terminal's ESC at the end of
        // one read and an x at the start of the next would look just like Alt-X in one.
        decoder.EndOfRead();
      }
    }
    std::vector<Key> got;
    KeyEventRecord e;
    while (decoder.Take(e)) {
      // Key has no field for this, so a release among the events would otherwise slip by.
      EXPECT_TRUE(e.KeyDown) << c.name;
      got.push_back({e.VirtualKeyCode, e.VirtualScanCode, e.AsciiChar, e.ControlKeyState});
    }
    EXPECT_EQ(got, c.keys) << c.name;
    // Nothing may be left waiting at the end, so a case that stops inside a sequence, or on a lone
    // ESC, has to end with kPause.
    EXPECT_FALSE(decoder.HoldsPartial()) << c.name;
  }
}

// Feeds single bytes with no end of read between them, so that the state after each one shows. ESC
// alone, and then ESC [, must be held without an event, for B can still make them the Down arrow;
// Expire is what settles that the second ESC, with nothing after it, is the Esc key.
TEST(KeyDecoder, LoneEscWaitsUntilTheWaitRunsOut) {
  KeyDecoder decoder;
  decoder.Feed(27);
  EXPECT_TRUE(decoder.HoldsPartial());
  EXPECT_FALSE(decoder.HasEvent());
  decoder.Feed('[');
  EXPECT_TRUE(decoder.HoldsPartial());
  EXPECT_FALSE(decoder.HasEvent());
  decoder.Feed('B');
  EXPECT_FALSE(decoder.HoldsPartial());
  KeyEventRecord e;
  ASSERT_TRUE(decoder.Take(e));
  EXPECT_EQ(e.VirtualKeyCode, VK_DOWN);

  decoder.Feed(27);
  decoder.Expire();
  ASSERT_TRUE(decoder.Take(e));
  EXPECT_EQ(e.AsciiChar, 27);
  EXPECT_FALSE(decoder.HoldsPartial());
}

// Which bytes of a single-byte character set type which code page 437 byte.
TEST(HighByteKeys, EachByteTypesTheByteOfItsGlyph) {
  // KOI8-R: 80 is a line, C1 a Cyrillic letter that the PC set lacks.
  HighByteKeys koi8 = HighByteKeysOf([](uint8_t byte, char32_t& c) {
    // Each byte but these two gives the light shade, which code page 437 has at B0, so FF checks
    // the entry at the table's far end.
    c = byte == 0x80 ? U'\u2500' : byte == 0xC1 ? U'\u0430' : U'\u2591';
    return true;
  });
  // The table covers bytes 128 to 255, so a byte's entry is at its value less 128, and 0 there
  // means that the byte types nothing.
  EXPECT_EQ(koi8[0x80 - 128], 0xC4);
  EXPECT_EQ(koi8[0xC1 - 128], 0);
  EXPECT_EQ(koi8[0xFF - 128], 0xB0);
  // A set with holes: a byte it has no character for is typed as nothing.
  HighByteKeys holes = HighByteKeysOf([](uint8_t byte, char32_t& c) {
    // c is set even for the hole: U+00A5, the yen sign, has a glyph in code page 437, so the 0
    // expected for A5 can come only from the false returned.
    c = byte;
    return byte != 0xA5;
  });
  EXPECT_EQ(holes[0xA5 - 128], 0);
  EXPECT_EQ(holes[0xE9 - 128], 0x82);
  // ASCII has none of them: each byte stays itself, as before.
  HighByteKeys ascii = HighByteKeysOf([](uint8_t, char32_t&) { return false; });
  // One refused byte types nothing, but a set that refuses them all gives the table of bytes as
  // themselves, not one of zeros. E9 then still types E9 instead of being lost.
  EXPECT_EQ(ascii, HighBytesAsThemselves());
}

}  // namespace
}  // namespace rtl
