#pragma once
// Turns the bytes a terminal (or a file standing in for the keyboard) sends
// into key events as a Windows console reports them: virtual key, scan code,
// character and modifier state. Escape sequences for the arrows, Home, End,
// Insert, Delete, the page keys, F1 to F12, Shift-Tab and the keypad are
// known in their common encodings. Every other escape sequence is dropped
// whole, by the grammar of ECMA-35 and ECMA-48: Esc with intermediate bytes
// (0x20-0x2F) and a final byte ("Esc ( 0"), a control sequence (CSI) to its
// final byte, a single shift (SS2, SS3) with the character it shifts, the
// strings a terminal sends or a paste may hold (OSC, DCS, APC, PM and SOS,
// up to their terminator), and the mouse reports of a terminal whose mouse
// tracking some other program left on.
//
// From a terminal, Alt comes as an Esc before its key in one read: Esc with
// one byte (Fp, Fe and Fs escapes alike) is Alt with that key, and a lone
// Esc can't be told from the start of a sequence until the sender has had a
// moment to go on. The decoder never looks at a clock: the caller waits that
// moment while HoldsPartial() is true and then calls Expire().
//
// From a file or a pipe there is no such moment, and where a read ends
// means nothing: an Esc before a byte from 32 to 126 begins an escape
// sequence, a sequence that names no key is dropped whole, and before any
// other byte (a control, another Esc, a byte from 128 up) the Esc is the Esc
// key. Expire() is then called only at the end of the input: a lone Esc is
// the Esc key, a sequence cut short is dropped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "console/console.h"

namespace rtl {

// The byte typed for each byte from 128 up that is no part of a UTF-8
// character, by its value less 128; 0 drops it.
using HighByteKeys = std::array<uint8_t, 128>;

// Each byte from 128 up is typed as itself: the program's own single-byte
// characters, as a file holds them.
HighByteKeys HighBytesAsThemselves();

// The keys of bytes 128..255 in a character set that `decode` reads (false
// where the set has no character for the byte): the code page 437 byte of
// the character's glyph, or 0 where there is none, where that byte is a
// control byte, or where the set has no character for the byte. A set with
// no character for any of them (ASCII) leaves each byte itself.
HighByteKeys HighByteKeysOf(const std::function<bool(uint8_t byte, char32_t& character)>& decode);

// A character set other than UTF-8 that writes characters in several bytes
// (EUC-JP, GB18030, Big5 and the like), read one byte at a time.
class MultiByteCharset {
 public:
  virtual ~MultiByteCharset() = default;
  // The next byte of a character: 1 with the character once it is whole, 0
  // while more bytes are to come, -1 when the bytes are no character (the
  // set is then ready for a new one).
  virtual int Take(uint8_t byte, char32_t& character) = 0;
  // Forgets a character begun.
  virtual void Reset() = 0;
};

class KeyDecoder {
 public:
  // With `utf8Text` on, multi-byte UTF-8 characters are typed as the code
  // page 437 byte of the same glyph (and dropped when it has none, when that
  // byte is a control byte, or when the bytes are no well-formed UTF-8: an
  // overlong form is no character); off, each byte from 128 up is typed as
  // `highBytes` says, by default as a character of its own, unless it begins
  // a character of `multiByte`, which is then typed as the code page 437
  // byte of its glyph (or dropped, as in UTF-8). CR, LF and CR LF
  // are each one Enter, from a terminal in raw mode (`rawTerminal`) as from a
  // file: Ctrl-J ends a line in every Linux line editor, and programs that
  // drive a terminal send LF for Enter.
  explicit KeyDecoder(bool utf8Text = false, bool rawTerminal = false,
                      const HighByteKeys& highBytes = HighBytesAsThemselves(),
                      std::shared_ptr<MultiByteCharset> multiByte = nullptr)
      : utf8Text_(utf8Text),
        rawTerminal_(rawTerminal),
        highBytes_(highBytes),
        multiByte_(std::move(multiByte)) {}

  void Feed(const uint8_t* bytes, size_t count);
  void Feed(uint8_t byte);
  // What was fed since the last call is all one read brought. A terminal
  // sends Alt with a key as one write, Esc and the key together; an Esc that
  // ends a read from a terminal was sent alone, so it is the Esc key, unless
  // the next read goes on with a sequence ("[", "O", a string's introducer
  // or an intermediate byte); likewise an LF in a read after the one that ended with a CR
  // is a key of its own. From a file, reads end anywhere and mean nothing.
  void EndOfRead();

  // An Esc, an unfinished sequence or part of a character waits for more.
  bool HoldsPartial() const {
    return state_ != State::Ground || utf8Missing_ != 0 || multiBytePending_;
  }
  // No more bytes will finish what is held: a lone Esc is the Esc key; from
  // a terminal, Esc with the one byte that began a sequence ("[", "O", "(",
  // a string's introducer) is Alt with that key; anything else is dropped.
  void Expire();

  bool HasEvent() const { return !events_.empty(); }
  size_t EventCount() const { return events_.size(); }
  // The oldest decoded event; false when there is none.
  bool Take(KeyEventRecord& event);

 private:
  enum class State : uint8_t {
    Ground,
    Escape,
    LoneEscape,  // an Esc that ended a terminal's read: sent alone
    EscapeEscape,
    Intermediate,  // Esc and intermediate bytes: an nF escape until its final byte
    SingleShift,   // Esc "N", SS2: the character it shifts is dropped with it
    Csi,
    Ss3,
    LinuxFunction,
    String,        // inside an OSC, DCS, APC, PM or SOS string
    StringEscape,  // an Esc inside a string: its terminator, or a new sequence
    MouseReport,   // the three characters after CSI M
  };

  void StartSequence(uint8_t introducer, bool altPrefix);
  void AfterEscape(uint8_t byte);
  void InIntermediate(uint8_t byte);
  // What is held can't go on: settled as Expire() settles it, and `byte`
  // starts afresh.
  void CutShort(uint8_t byte);
  uint32_t AltPrefixState() const { return altPrefix_ ? LEFT_ALT_PRESSED : 0; }
  void Ground(uint8_t byte, uint32_t modifiers);
  // A byte from 128 up outside UTF-8, typed as `highBytes_` says.
  void HighByte(uint8_t byte, uint32_t modifiers);
  void Utf8(uint8_t byte, uint32_t modifiers);
  // A byte of a character of `multiByte_`.
  void MultiByte(uint8_t byte, uint32_t modifiers);
  // A typed character: the code page 437 byte of its glyph, when there is
  // one that is no control byte.
  void TypeCharacter(char32_t character, uint32_t modifiers);
  void InMouseReport(uint8_t byte);
  void EndCsi(uint8_t final);
  void EndSs3(uint8_t final);
  void Emit(uint16_t virtualKey, uint16_t scanCode, uint8_t ch, uint32_t state);
  void EmitEscape();  // the Esc key alone

  void StartString(uint8_t introducer);
  void InString(uint8_t byte);

  bool utf8Text_;
  bool rawTerminal_;
  HighByteKeys highBytes_;
  std::shared_ptr<MultiByteCharset> multiByte_;
  bool multiBytePending_ = false;  // a character of `multiByte_` is begun
  uint32_t multiByteModifiers_ = 0;
  State state_ = State::Ground;
  std::string params_;  // parameter and intermediate bytes of the sequence held
  bool paramsOverflow_ = false;
  bool altPrefix_ = false;        // an Esc came before the sequence: Alt was held
  uint8_t stringIntroducer_ = 0;  // the byte after the Esc that began the string
  bool stringEmpty_ = true;       // nothing has come after the introducer yet
  bool afterCr_ = false;          // the last key was a CR: an LF right after it is the same Enter
  char32_t utf8Value_ = 0;
  char32_t utf8Least_ = 0;  // the least value the character's length may carry
  uint8_t utf8Missing_ = 0;
  uint32_t utf8Modifiers_ = 0;   // Alt, when an Esc came before the character
  uint8_t mouseLeft_ = 0;        // characters of the mouse report still to come
  bool mouseContinues_ = false;  // the last one was the first of two UTF-8 bytes
  std::deque<KeyEventRecord> events_;
};

}  // namespace rtl
