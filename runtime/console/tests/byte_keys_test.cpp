// The keys of a pipe or a file, as the line editor takes them: the one rule
// both platforms' consoles follow for a standard input that is no console.
// The same scripts run through the built programs on both platforms in
// tests/windows/script_screens_test.sh.
#include "console/byte_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/screen_session.h"

namespace rtl {
namespace {

using testing::MemoryConsole;
using testing::ReadLine;
using testing::ScreenSession;

// The in-memory screen, with keys from bytes as a platform's console takes
// them from a standard input that is no console.
class ByteInputConsole final : public MemoryConsole {
 public:
  explicit ByteInputConsole(std::vector<std::string> reads)
      : reads_(std::move(reads)),
        keys_([this](uint8_t* bytes, size_t capacity) { return Read(bytes, capacity); }) {}

  bool GetNumberOfInputEvents(uint32_t& count) override {
    count = static_cast<uint32_t>(keys_.Count());
    return true;
  }
  bool ReadInput(InputRecord& record) override {
    record = InputRecord{};
    record.EventType = InputEventType::Key;
    return keys_.Take(record.KeyEvent);
  }
  bool InputEnded() override { return keys_.Ended(); }

 private:
  long Read(uint8_t* bytes, size_t capacity) {
    if (next_ == reads_.size()) return -1;
    const std::string& read = reads_[next_++];
    size_t n = std::min(read.size(), capacity);
    std::copy_n(read.begin(), n, bytes);
    return static_cast<long>(n);
  }

  std::vector<std::string> reads_;
  size_t next_ = 0;
  ByteKeys keys_;
};

struct ScriptCase {
  const char* name;
  std::vector<std::string> reads;  // what each read of the input brings
  std::vector<std::string> lines;  // each line the line editor hands over
};

const std::string kNul(1, '\0');

const ScriptCase kScripts[] = {
    {"CR, LF and CR LF each end one line",
     {"a\rb\nc\r\nd\n\re\r"},
     {"a\r\n", "b\r\n", "c\r\n", "d\r\n", "\r\n", "e\r\n"}},
    {"CR at the end of one read, LF at the start of the next: one Enter",
     {"a\r", "\nb\n"},
     {"a\r\n", "b\r\n"}},
    {"the end of the input in mid-line hands over what was typed",
     {"ab\ncd"},
     {"ab\r\n", "cd\r\n"}},
    {"no input at all", {}, {}},
    {"NUL types nothing", {"a" + kNul + "b" + kNul + "\n"}, {"ab\r\n"}},
    {"BS and DEL erase the last character",
     {"abc\b\x7f"
      "d\n"},
     {"ad\r\n"}},
    {"Backspace only at the end of the line", {"abc\x1b[D\x7f\b\n"}, {"abc\r\n"}},
    {"Esc before a control byte erases the line", {"abc\x1b\rdef\x1b\x7fg\n"}, {"\r\n", "g\r\n"}},
    {"Esc before Esc, and before a byte from 128 up", {"ab\x1b\x1b\xc9\n"}, {"\xc9\r\n"}},
    {"Esc at the end of the input erases what was typed", {"abc\x1b"}, {}},
    {"a sequence that names a key is that key",
     {"abc\x1b[D\x1b[DX\n12\x1b[H3\x1bOF4\n"},
     {"aXc\r\n", "324\r\n"}},
    {"every other escape sequence types nothing",
     {"a\x1b(0b\x1b#8c\x1b%Gd\x1b Ne\x1b"
      "7f\x1b"
      "cg\x1bNxh\x1b[2Ji\x1b]0;t\x07j\x1bPq\x1b\\k\n"},
     {"abcdefghijk\r\n"}},
    {"an Esc before a letter begins a sequence, not the Esc key", {"ab\x1bxc\n"}, {"abc\r\n"}},
    {"a sequence split across reads", {"ab\x1b", "[", "D", "X\x1b(", "0\n"}, {"aX\r\n"}},
    {"a sequence the end cuts short types nothing", {"ab\x1b[1;"}, {"ab\r\n"}},
    {"Tab and Ctrl keys: Ctrl-A typed, Ctrl-S Backspace, Ctrl-Z ignored, Ctrl-Y erases",
     {"a\tb\x01\x13\x1a\nxyz\x19q\n"},
     {"a\tb\r\n", "q\r\n"}},
    {"bytes from 128 up are characters of their own",
     {"\xc9\xcd\xbb\x9b\n"},
     {"\xc9\xcd\xbb\x9b\r\n"}},
};

TEST(ByteKeys, TheLinesAScriptTypes) {
  for (const ScriptCase& c : kScripts) {
    ByteInputConsole console(c.reads);
    ScreenSession session(console);
    std::vector<std::string> lines;
    for (std::string line = ReadLine(); !line.empty() && lines.size() < 20; line = ReadLine())
      lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_TRUE(console.InputEnded()) << c.name;
  }
}

TEST(ByteKeys, ReadsOnlyOnceEveryKeyIsTaken) {
  int reads = 0;
  ByteKeys keys([&](uint8_t* bytes, size_t) {
    ++reads;
    if (reads > 2) return -1L;
    bytes[0] = 'a';
    bytes[1] = 'b';
    return 2L;
  });
  KeyEventRecord key;
  EXPECT_EQ(keys.Count(), 2u);
  EXPECT_EQ(keys.Count(), 2u);
  EXPECT_TRUE(keys.Take(key));
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(keys.Take(key));
  EXPECT_FALSE(keys.Ended());  // the second read
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(keys.Count(), 2u);
  while (keys.Take(key)) {
  }
  EXPECT_TRUE(keys.Ended());
  EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace rtl
