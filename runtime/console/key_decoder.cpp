#include "console/key_decoder.h"

#include <vector>

#include "console/code_page_437.h"
#include "console/virtual_keys.h"

namespace rtl {

namespace {

constexpr uint8_t kEsc = 27;
constexpr size_t kMaxParams = 16;  // longer sequences are no key we know

// Scan codes of the PC keyboard (US layout).
constexpr uint16_t kScanEsc = 1;
constexpr uint16_t kScanBackspace = 14;
constexpr uint16_t kScanTab = 15;
constexpr uint16_t kScanEnter = 28;
constexpr uint16_t kScanSpace = 57;
constexpr uint16_t kScanF1 = 59;
constexpr uint16_t kScanF11 = 87;
constexpr uint16_t kScanHome = 71;
constexpr uint16_t kScanUp = 72;
constexpr uint16_t kScanPageUp = 73;
constexpr uint16_t kScanLeft = 75;
constexpr uint16_t kScanCentre = 76;
constexpr uint16_t kScanRight = 77;
constexpr uint16_t kScanEnd = 79;
constexpr uint16_t kScanDown = 80;
constexpr uint16_t kScanPageDown = 81;
constexpr uint16_t kScanInsert = 82;
constexpr uint16_t kScanDelete = 83;
constexpr uint16_t kScanSlash = 53;
constexpr uint16_t kScanKeypadStar = 55;
constexpr uint16_t kScanKeypadMinus = 74;
constexpr uint16_t kScanKeypadPlus = 78;

// The scan codes of the letters a..z.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The keypad's digits 0..9, by scan code.
constexpr uint8_t kKeypadDigitScan[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};

// Keys that carry a symbol: unshifted, shifted, virtual key, scan code.
struct SymbolKey {
  char plain;
  char shifted;
  uint16_t virtualKey;
  uint16_t scanCode;
};
constexpr SymbolKey kSymbolKeys[] = {
    {'1', '!', '1', 2},           {'2', '@', '2', 3},
    {'3', '#', '3', 4},           {'4', '$', '4', 5},
    {'5', '%', '5', 6},           {'6', '^', '6', 7},
    {'7', '&', '7', 8},           {'8', '*', '8', 9},
    {'9', '(', '9', 10},          {'0', ')', '0', 11},
    {'-', '_', VK_OEM_MINUS, 12}, {'=', '+', VK_OEM_PLUS, 13},
    {'[', '{', VK_OEM_4, 26},     {']', '}', VK_OEM_6, 27},
    {';', ':', VK_OEM_1, 39},     {'\'', '"', VK_OEM_7, 40},
    {'`', '~', VK_OEM_3, 41},     {'\\', '|', VK_OEM_5, 43},
    {',', '<', VK_OEM_COMMA, 51}, {'.', '>', VK_OEM_PERIOD, 52},
    {'/', '?', VK_OEM_2, 53},     {' ', ' ', VK_SPACE, kScanSpace},
};

// Esc with one of these begins a string that runs to its terminator: OSC
// "]", DCS "P", APC "_", PM "^" and SOS "X".
bool IsStringIntroducer(uint8_t byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// Intermediate bytes: after an Esc they make an nF escape ("Esc ( 0",
// "Esc # 8", "Esc SP N"), which ends with a final byte from 0x30 to 0x7E.
bool IsIntermediate(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F;
}

// The modifier state that xterm's parameter m (1 + a bit set) stands for.
uint32_t ModifierState(unsigned m) {
  unsigned bits = m > 0 ? m - 1 : 0;
  uint32_t state = 0;
  if (bits & 1) state |= SHIFT_PRESSED;
  if (bits & (2 | 8)) state |= LEFT_ALT_PRESSED;  // Alt, or Meta
  if (bits & 4) state |= LEFT_CTRL_PRESSED;
  return state;
}

// The numbers of a sequence's parameters, "" for none; false when the
// parameters hold anything but digits and ";" (private markers,
// intermediates, sub-parameters), or a modifier no terminal sends.
bool ParseParams(const std::string& params, std::vector<unsigned>& numbers) {
  numbers.clear();
  if (params.empty()) return true;
  unsigned value = 0;
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<unsigned>(c - '0');
      if (value > 9999) return false;
    } else {
      return false;
    }
  }
  numbers.push_back(value);
  return numbers.size() <= 2 && (numbers.size() < 2 || numbers[1] <= 16);
}

struct SpecialKey {
  uint16_t virtualKey;
  uint16_t scanCode;
  bool enhanced;  // one of the grey keys beside the keypad
};

// A function key F1..F12.
SpecialKey FunctionKey(unsigned n) {
  uint16_t scan =
      n <= 10 ? static_cast<uint16_t>(kScanF1 + n - 1) : static_cast<uint16_t>(kScanF11 + n - 11);
  return {static_cast<uint16_t>(VK_F1 + n - 1), scan, false};
}

// The key a final byte names in CSI and SS3 alike; false for none.
bool CursorKeyOf(uint8_t final, SpecialKey& key) {
  switch (final) {
    case 'A':
      key = {VK_UP, kScanUp, true};
      return true;
    case 'B':
      key = {VK_DOWN, kScanDown, true};
      return true;
    case 'C':
      key = {VK_RIGHT, kScanRight, true};
      return true;
    case 'D':
      key = {VK_LEFT, kScanLeft, true};
      return true;
    case 'H':
      key = {VK_HOME, kScanHome, true};
      return true;
    case 'F':
      key = {VK_END, kScanEnd, true};
      return true;
    case 'E':
      key = {VK_CLEAR, kScanCentre, false};
      return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      key = FunctionKey(final - 'P' + 1);
      return true;
    default:
      return false;
  }
}

// The key of "CSI n ~"; false for none.
bool TildeKeyOf(unsigned code, SpecialKey& key) {
  switch (code) {
    case 1:
    case 7:
      key = {VK_HOME, kScanHome, true};
      return true;
    case 2:
      key = {VK_INSERT, kScanInsert, true};
      return true;
    case 3:
      key = {VK_DELETE, kScanDelete, true};
      return true;
    case 4:
    case 8:
      key = {VK_END, kScanEnd, true};
      return true;
    case 5:
      key = {VK_PRIOR, kScanPageUp, true};
      return true;
    case 6:
      key = {VK_NEXT, kScanPageDown, true};
      return true;
    default:
      break;
  }
  if (code >= 11 && code <= 15)
    key = FunctionKey(code - 10);
  else if (code >= 17 && code <= 21)
    key = FunctionKey(code - 11);
  else if (code == 23 || code == 24)
    key = FunctionKey(code - 12);
  else
    return false;
  return true;
}

}  // namespace

HighByteKeys HighBytesAsThemselves() {
  HighByteKeys keys{};
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<uint8_t>(128 + i);
  return keys;
}

HighByteKeys HighByteKeysOf(const std::function<bool(uint8_t byte, char32_t& character)>& decode) {
  HighByteKeys keys{};
  bool any = false;
  for (size_t i = 0; i < keys.size(); ++i) {
    char32_t character;
    if (!decode(static_cast<uint8_t>(128 + i), character)) continue;
    any = true;
    // The glyphs of the control range are not typed: the line editor would
    // take their bytes as its keys.
    uint8_t b;
    if (Cp437ByteOf(character, b) && b >= 32 && b != 127) keys[i] = b;
  }
  return any ? keys : HighBytesAsThemselves();
}

void KeyDecoder::Emit(uint16_t virtualKey, uint16_t scanCode, uint8_t ch, uint32_t state) {
  KeyEventRecord e;
  e.KeyDown = true;
  e.RepeatCount = 1;
  e.VirtualKeyCode = virtualKey;
  e.VirtualScanCode = scanCode;
  e.AsciiChar = ch;
  e.ControlKeyState = state;
  events_.push_back(e);
}

void KeyDecoder::EmitEscape() {
  Emit(VK_ESCAPE, kScanEsc, kEsc, 0);
}

bool KeyDecoder::Take(KeyEventRecord& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void KeyDecoder::Feed(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) Feed(bytes[i]);
}

void KeyDecoder::EndOfRead() {
  if (!rawTerminal_) return;
  if (state_ == State::Escape) state_ = State::LoneEscape;
  // A terminal sends CR LF for one Enter in one write: an LF that comes
  // later is Ctrl-J, a key of its own.
  afterCr_ = false;
}

void KeyDecoder::Feed(uint8_t byte) {
  // CR LF, as a file may end its lines (or a terminal in newline mode, or a
  // paste, may send Enter), is one Enter.
  bool lfAfterCr = afterCr_ && byte == '\n';
  afterCr_ = false;

  switch (state_) {
    case State::Ground:
      if (multiBytePending_ || (multiByte_ && !utf8Text_ && byte >= 0x80)) {
        MultiByte(byte, 0);
      } else if (utf8Missing_ != 0 || (utf8Text_ && byte >= 0x80)) {
        Utf8(byte, 0);
      } else if (byte >= 0x80) {
        HighByte(byte, 0);
      } else if (byte == kEsc) {
        state_ = State::Escape;
      } else if (!lfAfterCr) {
        Ground(byte, 0);
      }
      return;

    case State::LoneEscape:
      // Only the rest of a sequence split after its Esc goes on from it.
      if (byte == '[' || byte == 'O' || IsStringIntroducer(byte) || IsIntermediate(byte)) {
        state_ = State::Escape;
      } else {
        EmitEscape();
        state_ = State::Ground;
      }
      Feed(byte);
      return;

    case State::Escape:
      AfterEscape(byte);
      return;

    case State::EscapeEscape:
      // Some terminals send Alt with a grey key as Esc before the key's own
      // sequence. Otherwise the first Esc is a key of its own.
      if (byte == '[' || byte == 'O') {
        StartSequence(byte, true);
      } else {
        EmitEscape();
        state_ = State::Escape;
        Feed(byte);
      }
      return;

    case State::Intermediate:
      InIntermediate(byte);
      return;

    case State::SingleShift:
      // The shifted character goes with the shift; anything else cuts it short.
      if (byte >= 0x20 && byte <= 0x7E)
        state_ = State::Ground;
      else
        CutShort(byte);
      return;

    case State::Csi:
    case State::Ss3:
      if (state_ == State::Csi && params_.empty() && byte == '[') {
        state_ = State::LinuxFunction;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        if (params_.size() < kMaxParams)
          params_.push_back(static_cast<char>(byte));
        else
          paramsOverflow_ = true;
      } else if (state_ == State::Csi && byte == 'M' && params_.empty()) {
        // A mouse report of the first kind, X10's: CSI M and three
        // characters, each 32 plus a value. They are no text.
        state_ = State::MouseReport;
        mouseLeft_ = 3;
        mouseContinues_ = false;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        State was = state_;
        state_ = State::Ground;
        if (!paramsOverflow_) was == State::Csi ? EndCsi(byte) : EndSs3(byte);
      } else {
        // Not part of any sequence: what was held is dropped, the byte counts.
        state_ = State::Ground;
        Feed(byte);
      }
      return;

    case State::String:
    case State::StringEscape:
      InString(byte);
      return;

    case State::MouseReport:
      InMouseReport(byte);
      return;

    case State::LinuxFunction:  // the Linux console's F1..F5: Esc "[[" A..E
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') {
        SpecialKey key = FunctionKey(byte - 'A' + 1);
        Emit(key.virtualKey, key.scanCode, 0, 0);
      } else if (byte < 0x20 || byte > 0x7E) {
        Feed(byte);
      }
      return;
  }
}

void KeyDecoder::StartSequence(uint8_t introducer, bool altPrefix) {
  state_ = introducer == '[' ? State::Csi : State::Ss3;
  params_.clear();
  paramsOverflow_ = false;
  altPrefix_ = altPrefix;
}

void KeyDecoder::AfterEscape(uint8_t byte) {
  state_ = State::Ground;
  if (byte == '[' || byte == 'O') {
    StartSequence(byte, false);
  } else if (IsStringIntroducer(byte)) {
    StartString(byte);
  } else if (byte == 'N') {
    state_ = State::SingleShift;
  } else if (IsIntermediate(byte)) {
    state_ = State::Intermediate;
    params_.assign(1, static_cast<char>(byte));
    paramsOverflow_ = false;
  } else if (byte >= 0x30 && byte <= 0x7E) {
    // Esc with one byte: Alt with that key, as a terminal sends it. A file
    // holds no Alt: there it is an escape sequence (Fp, Fe or Fs) and dropped.
    if (rawTerminal_) Ground(byte, LEFT_ALT_PRESSED);
  } else if (!rawTerminal_) {
    // An Esc that no byte of a sequence follows is the Esc key.
    EmitEscape();
    Feed(byte);
  } else if (byte == kEsc) {
    state_ = State::EscapeEscape;
  } else if (byte >= 0x80) {
    // Alt with a character from beyond ASCII, as with any other.
    if (utf8Text_)
      Utf8(byte, LEFT_ALT_PRESSED);
    else if (multiByte_)
      MultiByte(byte, LEFT_ALT_PRESSED);
    else
      HighByte(byte, LEFT_ALT_PRESSED);
  } else {
    Ground(byte, LEFT_ALT_PRESSED);  // Alt sends Esc before the key
  }
}

void KeyDecoder::InIntermediate(uint8_t byte) {
  if (IsIntermediate(byte)) {
    if (params_.size() < kMaxParams)
      params_.push_back(static_cast<char>(byte));
    else
      paramsOverflow_ = true;
  } else if (byte >= 0x30 && byte <= 0x7E) {
    state_ = State::Ground;  // the final byte: the whole escape is dropped
  } else {
    CutShort(byte);
  }
}

void KeyDecoder::CutShort(uint8_t byte) {
  Expire();
  Feed(byte);
}

void KeyDecoder::StartString(uint8_t introducer) {
  state_ = State::String;
  stringIntroducer_ = introducer;
  stringEmpty_ = true;
}

void KeyDecoder::InString(uint8_t byte) {
  if (state_ == State::StringEscape) {
    // Esc "\" ends the string; an Esc with anything else begins a new
    // sequence, and the string is over too.
    state_ = State::Escape;
    if (byte == '\\')
      state_ = State::Ground;
    else
      Feed(byte);
    return;
  }
  switch (byte) {
    case 7:     // BEL ends an OSC, as many terminals send it
    case 0x18:  // CAN and SUB abandon the string
    case 0x1A:
      state_ = State::Ground;
      return;
    case kEsc:
      state_ = State::StringEscape;
      return;
    case '\r':
    case '\n':
      // No terminal's string holds a line end: a string that never ended
      // takes no more than the rest of its line, and the Enter counts.
      state_ = State::Ground;
      Feed(byte);
      return;
    default:  // the string's content, dropped
      stringEmpty_ = false;
      return;
  }
}

void KeyDecoder::InMouseReport(uint8_t byte) {
  if (mouseContinues_) {
    // Where the terminal writes values from 96 up in UTF-8 (mode 1005), a
    // character of the report may take two bytes.
    mouseContinues_ = false;
    if ((byte & 0xC0) == 0x80) {
      if (mouseLeft_ == 0) state_ = State::Ground;
      return;
    }
    if (mouseLeft_ == 0) {
      state_ = State::Ground;
      Feed(byte);
      return;
    }
  }
  if (byte < 0x20) {
    // No character of a report: it was cut short, and the byte counts.
    state_ = State::Ground;
    Feed(byte);
    return;
  }
  --mouseLeft_;
  mouseContinues_ = utf8Text_ && byte >= 0xC2 && byte <= 0xDF;
  if (mouseLeft_ == 0 && !mouseContinues_) state_ = State::Ground;
}

void KeyDecoder::MultiByte(uint8_t byte, uint32_t modifiers) {
  bool begun = multiBytePending_;
  if (!begun) multiByteModifiers_ = modifiers;
  multiBytePending_ = false;
  // No character of these sets holds a control byte: one cuts the
  // character short, and counts.
  if (begun && (byte < 0x20 || byte == 0x7F)) {
    multiByte_->Reset();
    Feed(byte);
    return;
  }
  char32_t character;
  int taken = multiByte_->Take(byte, character);
  if (taken == 0) {
    multiBytePending_ = true;
  } else if (taken > 0) {
    TypeCharacter(character, multiByteModifiers_);
  } else if (begun) {
    // A character cut short is dropped; the byte starts afresh.
    Feed(byte);
  }
}

void KeyDecoder::TypeCharacter(char32_t character, uint32_t modifiers) {
  // The glyphs of the control range are not typed: the line editor would
  // take their bytes as its keys (the glyph of 13 as Enter).
  uint8_t b;
  if (Cp437ByteOf(character, b) && b >= 32 && b != 127) Ground(b, modifiers);
}

void KeyDecoder::HighByte(uint8_t byte, uint32_t modifiers) {
  uint8_t typed = highBytes_[byte - 128];
  if (typed != 0) Ground(typed, modifiers);
}

void KeyDecoder::Ground(uint8_t byte, uint32_t modifiers) {
  switch (byte) {
    case '\n':
    case '\r':
      Emit(VK_RETURN, kScanEnter, '\r', modifiers);
      afterCr_ = byte == '\r';
      return;
    case 8:
    case 127:
      Emit(VK_BACK, kScanBackspace, 8, modifiers);
      return;
    case '\t':
      Emit(VK_TAB, kScanTab, '\t', modifiers);
      return;
    case 0:  // Ctrl-Space: a key with no character
      Emit(VK_SPACE, kScanSpace, 0, modifiers | LEFT_CTRL_PRESSED);
      return;
    case kEsc:
      Emit(VK_ESCAPE, kScanEsc, kEsc, modifiers);
      return;
    default:
      break;
  }
  if (byte < 27) {
    Emit(static_cast<uint16_t>('A' + byte - 1), kLetterScan[byte - 1], byte,
         modifiers | LEFT_CTRL_PRESSED);
    return;
  }
  if (byte < 32) {  // Ctrl with \ ] ^ _
    static constexpr SymbolKey kCtrlSymbols[4] = {
        {0, 0, VK_OEM_5, 43}, {0, 0, VK_OEM_6, 27}, {0, 0, '6', 7}, {0, 0, VK_OEM_MINUS, 12}};
    const SymbolKey& k = kCtrlSymbols[byte - 28];
    uint32_t shift = byte >= 30 ? SHIFT_PRESSED : 0;
    Emit(k.virtualKey, k.scanCode, byte, modifiers | LEFT_CTRL_PRESSED | shift);
    return;
  }
  if (byte >= 'a' && byte <= 'z') {
    Emit(static_cast<uint16_t>(byte - 'a' + 'A'), kLetterScan[byte - 'a'], byte, modifiers);
    return;
  }
  if (byte >= 'A' && byte <= 'Z') {
    Emit(byte, kLetterScan[byte - 'A'], byte, modifiers | SHIFT_PRESSED);
    return;
  }
  for (const SymbolKey& k : kSymbolKeys) {
    if (k.plain == static_cast<char>(byte)) {
      Emit(k.virtualKey, k.scanCode, byte, modifiers);
      return;
    }
    if (k.shifted == static_cast<char>(byte)) {
      Emit(k.virtualKey, k.scanCode, byte, modifiers | SHIFT_PRESSED);
      return;
    }
  }
  // A character from beyond ASCII: no key of the layout, only the character.
  Emit(0, 0, byte, modifiers);
}

void KeyDecoder::Utf8(uint8_t byte, uint32_t modifiers) {
  if (utf8Missing_ != 0) {
    if ((byte & 0xC0) == 0x80) {
      utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
      // A character written in more bytes than it needs is not typed: an
      // overlong form is no UTF-8.
      if (--utf8Missing_ == 0 && utf8Value_ >= utf8Least_) {
        TypeCharacter(utf8Value_, utf8Modifiers_);
      }
      return;
    }
    // A character cut short is dropped; the byte starts afresh.
    utf8Missing_ = 0;
    Feed(byte);
    return;
  }
  utf8Modifiers_ = modifiers;
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8Value_ = byte & 0x1F;
    utf8Least_ = 0x80;
    utf8Missing_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8Value_ = byte & 0x0F;
    utf8Least_ = 0x800;
    utf8Missing_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8Value_ = byte & 0x07;
    utf8Least_ = 0x10000;
    utf8Missing_ = 3;
  }
  // Any other byte from 128 up is no start of a character: dropped.
}

void KeyDecoder::EndCsi(uint8_t final) {
  std::vector<unsigned> n;
  if (!ParseParams(params_, n)) return;
  unsigned first = n.empty() ? 0 : n[0];
  uint32_t modifiers = ModifierState(n.size() > 1 ? n[1] : 1) | AltPrefixState();
  SpecialKey key;
  if (final == '~') {
    if (!TildeKeyOf(first, key)) return;
  } else if (final == 'Z') {
    if (first > 1) return;
    Emit(VK_TAB, kScanTab, '\t', modifiers | SHIFT_PRESSED);
    return;
  } else {
    // "CSI 1 ; m X" carries modifiers; a first number above 1 is no key (a
    // late cursor-position report looks like this).
    if (first > 1 || !CursorKeyOf(final, key)) return;
  }
  Emit(key.virtualKey, key.scanCode, 0, modifiers | (key.enhanced ? ENHANCED_KEY : 0));
}

void KeyDecoder::EndSs3(uint8_t final) {
  std::vector<unsigned> n;
  if (!ParseParams(params_, n)) return;
  uint32_t modifiers = ModifierState(n.empty() ? 1 : n.back()) | AltPrefixState();
  SpecialKey key;
  if (CursorKeyOf(final, key)) {
    Emit(key.virtualKey, key.scanCode, 0, modifiers | (key.enhanced ? ENHANCED_KEY : 0));
    return;
  }
  // The keypad in application mode.
  switch (final) {
    case 'M':
      Emit(VK_RETURN, kScanEnter, '\r', modifiers | ENHANCED_KEY);
      return;
    case 'o':
      Emit(VK_DIVIDE, kScanSlash, '/', modifiers | ENHANCED_KEY);
      return;
    case 'j':
      Emit(VK_MULTIPLY, kScanKeypadStar, '*', modifiers);
      return;
    case 'k':
      Emit(VK_ADD, kScanKeypadPlus, '+', modifiers);
      return;
    case 'm':
      Emit(VK_SUBTRACT, kScanKeypadMinus, '-', modifiers);
      return;
    case 'n':
      Emit(VK_DECIMAL, kScanDelete, '.', modifiers);
      return;
    case 'X':
      Ground('=', modifiers);
      return;
    default:
      break;
  }
  if (final >= 'p' && final <= 'y') {
    unsigned digit = final - 'p';
    Emit(static_cast<uint16_t>(VK_NUMPAD0 + digit), kKeypadDigitScan[digit],
         static_cast<uint8_t>('0' + digit), modifiers);
  }
}

void KeyDecoder::Expire() {
  State was = state_;
  state_ = State::Ground;
  utf8Missing_ = 0;
  mouseContinues_ = false;  // a mouse report cut short is dropped
  if (multiBytePending_) {
    multiBytePending_ = false;
    multiByte_->Reset();
  }
  switch (was) {
    case State::Escape:
    case State::LoneEscape:
      EmitEscape();
      break;
    case State::EscapeEscape:
      EmitEscape();
      EmitEscape();
      break;
    case State::Csi:
    case State::Ss3:
      // Alt-[ and Alt-O send what starts a sequence; nothing followed.
      if (rawTerminal_ && params_.empty() && !paramsOverflow_) {
        if (altPrefix_) EmitEscape();
        Ground(was == State::Csi ? '[' : 'O', LEFT_ALT_PRESSED);
      }
      break;
    case State::Intermediate:
      // Alt-Space, Alt-( and the like: Esc and one intermediate byte.
      if (rawTerminal_ && params_.size() == 1)
        Ground(static_cast<uint8_t>(params_[0]), LEFT_ALT_PRESSED);
      break;
    case State::SingleShift:
      if (rawTerminal_) Ground('N', LEFT_ALT_PRESSED);
      break;
    case State::String:
      // Alt with the introducer's key, typed alone; a string that was
      // never ended is dropped.
      if (rawTerminal_ && stringEmpty_) Ground(stringIntroducer_, LEFT_ALT_PRESSED);
      break;
    case State::StringEscape:
      // The Esc began no terminator: it is the last key, alone.
      if (rawTerminal_ && stringEmpty_) Ground(stringIntroducer_, LEFT_ALT_PRESSED);
      EmitEscape();
      break;
    default:
      break;
  }
}

}  // namespace rtl
