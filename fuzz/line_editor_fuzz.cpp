// Fuzzes the line editor (the refill of Input through the screen driver)
// with streams of key events, on a window of any size anywhere in a screen
// buffer, line after line until the events run out. Every line handed over
// is at most 254 typed bytes and CR LF, never empty until the input has
// ended, and the console stops the run when the cursor or a written cell
// leaves the window.
//
// In the modelled mode the events are keys whose codes are known (typed
// characters, extended keys without modifiers, key releases, modifier keys,
// Shift-Tab, Ctrl-Enter, keypad Enter), and an editor model built on the
// window model must agree with every line, every cell and the cursor. In the
// raw mode the events are any records at all (Alt, Ctrl and Shift states,
// keypad codes with Alt, key-ups, other events); only the rules above are
// checked.
//
// Input: the layout bytes (see window_model.h), a mode byte (bit 0: raw),
// then the events.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/virtual_keys.h"
#include "errors/run_error.h"
#include "screen/keyboard.h"
#include "screen/line_editor.h"
#include "screen/screen_driver.h"
#include "window_model.h"

namespace {

constexpr size_t kMaxTyped = 254;

// The editor as its key table describes it, echoing into the window model.
// Keys are the bytes ReadKey gives: 0 and then the code of an extended key.
class EditorModel {
 public:
  EditorModel(fuzzing::WindowModel& screen, std::vector<uint8_t> keys)
      : screen_(screen), keys_(std::move(keys)) {}

  // The next line handed over; empty once the input has ended with nothing
  // typed.
  std::string NextLine() {
    line_.clear();
    handed_.clear();
    pos_ = 0;
    over_ = false;
    while (!over_) {
      if (next_ == keys_.size()) {
        if (!line_.empty()) Enter();
        return handed_;
      }
      Key(keys_[next_++]);
    }
    return handed_;
  }

 private:
  void Echo(uint8_t byte) { screen_.Byte(byte); }

  void Enter() {
    Echo(13);
    Echo(10);
    handed_ = line_ + "\r\n";
    over_ = true;
  }
  void Backspace() {
    if (pos_ != line_.size() || pos_ == 0) return;
    Echo(8);
    Echo(' ');
    Echo(8);
    --pos_;
    line_.pop_back();
  }
  void Left() {
    if (pos_ == 0) return;
    --pos_;
    Echo(8);
  }
  void Right() {
    if (pos_ >= line_.size()) return;
    Echo(static_cast<uint8_t>(line_[pos_]));
    ++pos_;
  }
  void Type(uint8_t byte) {
    if (pos_ >= kMaxTyped) return;
    if (pos_ < line_.size()) {
      line_[pos_] = static_cast<char>(byte);
    } else {
      line_ += static_cast<char>(byte);
    }
    ++pos_;
    Echo(byte);
  }

  void Key(uint8_t key) {
    switch (key) {
      case 13:
        Enter();
        break;
      case 8:
      case 19:
        Backspace();
        break;
      case 27:
      case 25:
        while (pos_ < line_.size()) Right();
        while (!line_.empty()) Backspace();
        break;
      case 26:
        break;
      case 0: {
        const uint8_t code = next_ < keys_.size() ? keys_[next_++] : 26;
        if (code == 28) Enter();
        if (code == 53) Type('/');
        if (code == 71)
          while (pos_ > 0) Left();
        if (code == 75) Left();
        if (code == 77) Right();
        if (code == 79)
          while (pos_ < line_.size()) Right();
        break;
      }
      default:
        Type(key);
        break;
    }
  }

  fuzzing::WindowModel& screen_;
  std::vector<uint8_t> keys_;
  size_t next_ = 0;
  std::string line_;
  size_t pos_ = 0;
  bool over_ = false;
  std::string handed_;
};

rtl::InputRecord KeyRecord(bool down, uint16_t vk, uint16_t scan, uint8_t ch, uint32_t state) {
  rtl::InputRecord r;
  r.EventType = rtl::InputEventType::Key;
  r.KeyEvent = rtl::KeyEventRecord{down, 1, vk, scan, ch, state};
  return r;
}

// The codes ReadKey gives for an extended key pressed without modifiers.
void ExtendedCodes(uint8_t scan, std::vector<uint8_t>& keys) {
  if (scan == 28) {
    keys.push_back(13);  // the keypad Enter is an ordinary Enter
  } else {
    keys.push_back(0);
    keys.push_back(scan == 87 || scan == 88 ? static_cast<uint8_t>(scan + 46) : scan);
  }
}

// Events of known keys, and the bytes ReadKey gives for them.
void ModelledEvents(const uint8_t* data, size_t size, rtl::testing::MemoryConsole& console,
                    std::vector<uint8_t>& keys) {
  static constexpr uint16_t kModifiers[] = {rtl::VK_SHIFT,   rtl::VK_CONTROL, rtl::VK_MENU,
                                            rtl::VK_CAPITAL, rtl::VK_NUMLOCK, rtl::VK_SCROLL};
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    const uint8_t kind = next() % 8;
    switch (kind) {
      case 4: {  // an extended key; a code of 0 would stand for no key at all
        const uint8_t scan = static_cast<uint8_t>(1 + next() % 255);
        console.QueueEvent(KeyRecord(true, 0x25, scan, 0, rtl::ENHANCED_KEY));
        ExtendedCodes(scan, keys);
        break;
      }
      case 5: {  // a release, or an event of another kind: nothing to take
        const uint8_t ch = next();
        rtl::InputRecord r = KeyRecord(false, 0x41, 30, ch, 0);
        if (ch & 1) r.EventType = rtl::InputEventType::Other;
        console.QueueEvent(r);
        break;
      }
      case 6:
        console.QueueEvent(KeyRecord(true, kModifiers[next() % 6], 42, 0, 0));
        break;
      case 7:
        switch (next() % 3) {
          case 0:
            console.QueueEvent(KeyRecord(true, rtl::VK_TAB, 15, 9, rtl::SHIFT_PRESSED));
            keys.push_back(0);
            keys.push_back(15);
            break;
          case 1:
            console.QueueEvent(KeyRecord(true, rtl::VK_RETURN, 28, 10, rtl::LEFT_CTRL_PRESSED));
            keys.push_back(10);
            break;
          default:
            console.QueueEvent(KeyRecord(true, rtl::VK_RETURN, 28, 13, rtl::ENHANCED_KEY));
            keys.push_back(13);
            break;
        }
        break;
      default: {  // a typed character; character 0 is the key's scan code
        const uint8_t ch = next();
        console.QueueEvent(KeyRecord(true, 0x41, 30, ch, 0));
        if (ch == 0) {
          ExtendedCodes(30, keys);
        } else {
          keys.push_back(ch);
        }
        break;
      }
    }
  }
}

void RawEvents(const uint8_t* data, size_t size, rtl::testing::MemoryConsole& console) {
  for (size_t at = 0; at + 6 <= size; at += 6) {
    const uint8_t* e = data + at;
    rtl::InputRecord r =
        KeyRecord(e[0] & 1, e[1], e[2], e[3], static_cast<uint32_t>(e[4]) | (e[5] & 1u) << 8);
    if (e[0] & 2) r.EventType = rtl::InputEventType::Other;
    console.QueueEvent(r);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::Layout layout = fuzzing::TakeLayout(data, size);
  const bool raw = size > 0 && (*data & 1);
  if (size > 0) ++data, --size;

  fuzzing::WindowWatch console(layout);
  rtl::testing::ActiveConsoleScope scope(console);
  rtl::InOutRes = 0;
  rtl::CrtStart();

  fuzzing::WindowModel screen(layout);
  std::vector<uint8_t> keys;
  if (raw) {
    RawEvents(data, size, console);
  } else {
    ModelledEvents(data, size, console, keys);
  }
  EditorModel editor(screen, std::move(keys));

  for (;;) {
    const size_t eventsBefore = console.PendingEvents();
    rtl::CrtRead(rtl::Input);
    const rtl::TextRec& in = rtl::Input;
    const std::string line(reinterpret_cast<const char*>(in.Buffer), in.BufEnd);
    if (in.BufPos != 0) fuzzing::Fail("edit cursor left in the handed line", in.BufPos, 0);
    if (rtl::InOutRes != 0) fuzzing::Fail("the editor left a pending result", rtl::InOutRes, 0);
    if (!line.empty()) {
      if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0)
        fuzzing::Fail("a line handed over without CR LF", static_cast<int>(line.size()), 0);
      if (line.size() - 2 > kMaxTyped)
        fuzzing::Fail("more than 254 typed bytes", static_cast<int>(line.size()), 0);
    } else if (console.PendingEvents() != 0) {
      fuzzing::Fail("an empty line before the input ended", 0, 0);
    }
    if (!raw) {
      if (line != editor.NextLine()) fuzzing::Fail("line differs from the model", 0, 0);
      screen.Compare(console);
    }
    if (line.empty()) break;
    // Every line but the last takes at least its Enter from the queue.
    if (console.PendingEvents() == eventsBefore && eventsBefore != 0)
      fuzzing::Fail("a line that took no event", 0, 0);
  }
  return 0;
}
