#include "channels/read_number.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "channels/text_input.h"
#include "errors/run_error.h"
#include "testing/pipe_channel.h"
#include "testing/screen_session.h"

namespace rtl {
namespace {

using testing::ClosePipe;
using testing::InputChannelWith;
using testing::Unread;

const char* WordFor(char c) {
  static const std::pair<char, const char*> words[] = {
      {'$', "Dollar"}, {'%', "Percent"}, {'&', "Amp"}, {'+', "Plus"},   {'-', "Minus"},
      {'.', "Point"},  {',', "Comma"},   {' ', "_"},   {'\r', "Enter"}, {'\t', "Tab"}};
  for (const auto& [ch, word] : words) {
    if (ch == c) return word;
  }
  return nullptr;
}

// A test name that spells a typed text out: letters and digits stay, signs,
// prefixes and blanks become words, a run of one digit is counted, and the
// Enter that ends a typed line is left out.
std::string SpelledOut(std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.empty()) return "Empty";
  std::string name;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    size_t run = 1;
    while (i + run < text.size() && text[i + run] == c) ++run;
    if (std::isalnum(static_cast<unsigned char>(c)) && run >= 6) {
      if (!name.empty() && name.back() != '_') name += '_';
      name += std::string(1, c) + "Times" + std::to_string(run) + "_";
      i += run;
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (const char* word = WordFor(c)) {
      name += word;
    } else {
      static const char hex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      name += std::string("Byte") + hex[byte >> 4] + hex[byte & 15];
    }
    ++i;
  }
  while (name.back() == '_') name.pop_back();
  return name;
}

// --- The token rules -------------------------------------------------------

struct TokenCase {
  const char* token;
  std::optional<int64_t> value;  // none: the token is not a valid integer
};

constexpr std::optional<int64_t> Invalid = std::nullopt;

class TokenRules : public ::testing::TestWithParam<TokenCase> {};

std::string TokenName(const ::testing::TestParamInfo<TokenCase>& info) {
  return SpelledOut(info.param.token);
}

TEST_P(TokenRules, Convert) {
  const TokenCase& c = GetParam();
  int64_t value = 4711;
  bool valid = TokenToInteger(c.token, value);
  if (c.value.has_value()) {
    ASSERT_TRUE(valid) << c.token;
    EXPECT_EQ(value, *c.value) << c.token;
  } else {
    EXPECT_FALSE(valid) << c.token;
    EXPECT_EQ(value, 4711) << c.token << ": a refused token must leave the value alone";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, TokenRules,
    ::testing::Values(
        TokenCase{"3", 3}, TokenCase{"0", 0}, TokenCase{"+5", 5}, TokenCase{"-0", 0},
        TokenCase{"007", 7}, TokenCase{"-12", -12}, TokenCase{"9223372036854775807", INT64_MAX},
        TokenCase{"+9223372036854775807", INT64_MAX}, TokenCase{"-9223372036854775808", INT64_MIN},
        TokenCase{"00000000000000000000009223372036854775807", INT64_MAX},
        TokenCase{"9223372036854775808", Invalid}, TokenCase{"+9223372036854775808", Invalid},
        TokenCase{"-9223372036854775809", Invalid}, TokenCase{"18446744073709551616", Invalid},
        TokenCase{"99999999999999999999999", Invalid}, TokenCase{"4294967297", 4294967297}),
    TokenName);

INSTANTIATE_TEST_SUITE_P(
    Prefixes, TokenRules,
    ::testing::Values(
        TokenCase{"$1F", 31}, TokenCase{"0x1f", 31}, TokenCase{"0X1F", 31}, TokenCase{"x1F", 31},
        TokenCase{"X1f", 31}, TokenCase{"%101", 5}, TokenCase{"&17", 15}, TokenCase{"$00FF", 255},
        TokenCase{"0x0", 0}, TokenCase{"-$FF", -255}, TokenCase{"+$FF", 255}, TokenCase{"-%11", -3},
        TokenCase{"$3", 3}, TokenCase{"0x3", 3}, TokenCase{"%11", 3}, TokenCase{"&3", 3},
        TokenCase{"$abcdef", 0xABCDEF}, TokenCase{"$FFFFFFFFFFFFFFFF", -1},
        TokenCase{"$7FFFFFFFFFFFFFFF", INT64_MAX}, TokenCase{"$8000000000000000", INT64_MIN},
        TokenCase{"-$8000000000000000", INT64_MIN}, TokenCase{"-$FFFFFFFFFFFFFFFF", 1},
        TokenCase{"-$1", -1}, TokenCase{"&1777777777777777777777", -1},
        TokenCase{"%1111111111111111111111111111111111111111111111111111111111111111", -1},
        TokenCase{"$10000000000000000", Invalid}, TokenCase{"$000000000000000000000001", 1},
        TokenCase{"&2000000000000000000000", Invalid},
        TokenCase{"%10000000000000000000000000000000000000000000000000000000000000000", Invalid}),
    TokenName);

INSTANTIATE_TEST_SUITE_P(Malformed, TokenRules,
                         ::testing::Values(TokenCase{"-", Invalid}, TokenCase{"+", Invalid},
                                           TokenCase{"$", Invalid}, TokenCase{"0x", Invalid},
                                           TokenCase{"x", Invalid}, TokenCase{"%", Invalid},
                                           TokenCase{"&", Invalid}, TokenCase{"-$", Invalid},
                                           TokenCase{"+0x", Invalid}, TokenCase{"&8", Invalid},
                                           TokenCase{"%2", Invalid}, TokenCase{"12a", Invalid},
                                           TokenCase{"3dice", Invalid}, TokenCase{"1.5", Invalid},
                                           TokenCase{"1e3", Invalid}, TokenCase{"1,000", Invalid},
                                           TokenCase{"--1", Invalid}, TokenCase{"+-1", Invalid},
                                           TokenCase{"1-", Invalid}, TokenCase{"$-1", Invalid},
                                           TokenCase{"$$1", Invalid}, TokenCase{"0x0x1", Invalid},
                                           TokenCase{"00x1", Invalid}, TokenCase{"$G", Invalid},
                                           TokenCase{"\xB3", Invalid}, TokenCase{"1\xB3", Invalid}),
                         TokenName);

// --- Reading from a channel ------------------------------------------------

class ReadFromChannel : public ::testing::Test {
 protected:
  void TearDown() override {
    InOutRes = 0;
    if (open_) ClosePipe(channel_);
  }
  TextRec& Channel(const std::string& bytes) {
    channel_ = InputChannelWith(bytes);
    open_ = true;
    return channel_;
  }

 private:
  TextRec channel_;
  bool open_ = false;
};

// A refill takes at most 256 bytes: this padding leaves room for exactly one
// more byte in the first refill.
const std::string kPad255(255, ' ');

struct ReadCase {
  const char* name;
  std::string input;
  int64_t value;
  uint16_t result;     // the pending I/O result afterwards
  std::string unread;  // what read an integer leaves
};

class ReadIntegerCase : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadIntegerCase, ReadsOneToken) {
  const ReadCase& c = GetParam();
  TextRec t = InputChannelWith(c.input);
  EXPECT_EQ(ReadInteger(t), c.value);
  EXPECT_EQ(InOutRes, c.result);
  InOutRes = 0;
  EXPECT_EQ(Unread(t), c.unread);
  ClosePipe(t);
}

INSTANTIATE_TEST_SUITE_P(
    PlainDevice, ReadIntegerCase,
    ::testing::Values(
        ReadCase{"Digit", "3\r\n", 3, 0, "\r\n"},
        ReadCase{"LeadingBlanksSkipped", "   3\r\n", 3, 0, "\r\n"},
        ReadCase{"BlankLinesPassedOver", "\r\n  \t \r\n7\r\n", 7, 0, "\r\n"},
        ReadCase{"TokenEndsAtBlank", "12 34\r\n", 12, 0, " 34\r\n"},
        ReadCase{"WordAfterBlank", "3 dice\r\n", 3, 0, " dice\r\n"},
        ReadCase{"TabEndsToken", "5\tx", 5, 0, "\tx"},
        ReadCase{"DelIsNotBlank", "\x01\x7f", 0, InvalidNumberResult, ""},
        ReadCase{"NoLineEnd", "42", 42, 0, ""},
        ReadCase{"Malformed", "3dice\r\n", 0, InvalidNumberResult, "\r\n"},
        ReadCase{"MalformedSignOnly", "- 3\r\n", 0, InvalidNumberResult, " 3\r\n"},
        ReadCase{"OutOfRange", "9223372036854775808\r\n", 0, InvalidNumberResult, "\r\n"},
        ReadCase{"Largest", "9223372036854775807 1\r\n", INT64_MAX, 0, " 1\r\n"},
        ReadCase{"ZerosPastNineteenDigits", "000000000000000000042\r\n", 42, 0, "\r\n"},
        ReadCase{"TwentyDigits", "18446744073709551617\r\n", 0, InvalidNumberResult, "\r\n"},
        ReadCase{"EmptyInput", "", 0, 0, ""}, ReadCase{"OnlyBlanks", " \r\n \r\n", 0, 0, ""},
        ReadCase{"CtrlZFirst",
                 "\x1a"
                 "5\r\n",
                 0, 0,
                 "\x1a"
                 "5\r\n"},
        ReadCase{"CtrlZAfterBlanks",
                 "  \x1a"
                 "5",
                 0, 0,
                 "\x1a"
                 "5"},
        ReadCase{"CtrlZEndsToken",
                 "12\x1a"
                 "3",
                 12, 0,
                 "\x1a"
                 "3"},
        // Blanks fill the first refill; the token starts in the second.
        ReadCase{"BlanksAcrossRefill", kPad255 + " 9\r\n", 9, 0, "\r\n"},
        // The token starts in one refill and goes on in the next.
        ReadCase{"TokenAcrossRefill", kPad255 + "12\r\n", 12, 0, "\r\n"},
        // 300 digits: the token stops at 255 characters and is out of range.
        ReadCase{"TokenCutAt255", std::string(300, '1'), 0, InvalidNumberResult,
                 std::string(45, '1')},
        ReadCase{"LongZerosCutAt255", std::string(255, '0') + "7", 0, 0, "7"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(ReadFromChannel, ReadIntegerDoesNothingWhileAResultIsPending) {
  TextRec& t = Channel("5\r\n");
  InOutRes = 101;
  EXPECT_EQ(ReadInteger(t), 0);
  EXPECT_EQ(InOutRes, 101);
  InOutRes = 0;
  EXPECT_EQ(Unread(t), "5\r\n");
}

TEST_F(ReadFromChannel, CtrlZThatMarksNoEndOfInputIsABlank) {
  CtrlZMarksEOF = false;
  TextRec& t = Channel(
      "\x1a \x1a"
      "5\r\n");
  int64_t value = ReadInteger(t);
  CtrlZMarksEOF = true;
  EXPECT_EQ(value, 5);
  EXPECT_EQ(Unread(t), "\r\n");
}

TEST_F(ReadFromChannel, ReadsRefuseChannelsNotOpenForInput) {
  TextRec t;
  t.Mode = FileMode::Output;
  EXPECT_EQ(ReadInteger(t), 0);
  EXPECT_EQ(InOutRes, 104);
  InOutRes = 0;
  EXPECT_EQ(ReadChar(t), 0);
  EXPECT_EQ(InOutRes, 104);
}

TEST_F(ReadFromChannel, EachPromptConsumesItsOwnLine) {
  TextRec& t = Channel("\r\n3 dice\r\ny es\r\n\r\n$1F\r\n");
  EXPECT_EQ(ReadInteger(t), 3);
  EndLine(t);
  EXPECT_EQ(ReadChar(t), 'y');
  EndLine(t);
  EXPECT_EQ(ReadChar(t), 13);  // an empty line
  EndLine(t);
  EXPECT_EQ(ReadInteger(t), 31);
  EndLine(t);
  EXPECT_EQ(ReadInteger(t), 0);  // end of input: no error
  EXPECT_EQ(ReadChar(t), 26);
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(ReadFromChannel, ReadCharSkipsNothing) {
  TextRec& t = Channel(" y\x1a\x1a");
  EXPECT_EQ(ReadChar(t), ' ');
  EXPECT_EQ(ReadChar(t), 'y');
  EXPECT_EQ(ReadChar(t), 26);  // a Ctrl-Z byte is returned and consumed
  EXPECT_EQ(Unread(t), "\x1a");
}

TEST_F(ReadFromChannel, ReadCharAtEndOfInputConsumesNothing) {
  TextRec& t = Channel("");
  EXPECT_EQ(ReadChar(t), 26);
  EXPECT_EQ(ReadChar(t), 26);
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(ReadFromChannel, ReadCharDoesNothingWhileAResultIsPending) {
  TextRec& t = Channel("y");
  InOutRes = 5;
  EXPECT_EQ(ReadChar(t), 0);
  EXPECT_EQ(InOutRes, 5);
  InOutRes = 0;
  EXPECT_EQ(Unread(t), "y");
}

// --- On the console, through the line editor ------------------------------

struct TypedCase {
  const char* typed;  // lines, each ended by Enter
  int64_t value;
  uint16_t result;
};

class ReadIntegerTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(ReadIntegerTyped, ThenEndTheLine) {
  const TypedCase& c = GetParam();
  testing::MemoryConsole console;
  testing::ScreenSession session(console);
  console.QueueText(c.typed);
  EXPECT_EQ(ReadInteger(Input), c.value) << c.typed;
  EXPECT_EQ(InOutRes, c.result) << c.typed;
  InOutRes = 0;
  EndLine(Input);
  // The rest of the answer line is gone: the next read starts a fresh line.
  EXPECT_EQ(Input.BufPos, Input.BufEnd);
  InOutRes = 0;
}

INSTANTIATE_TEST_SUITE_P(
    LineEditor, ReadIntegerTyped,
    ::testing::Values(
        TypedCase{"3\r", 3, 0}, TypedCase{"   3\r", 3, 0}, TypedCase{"\r   \r7\r", 7, 0},
        TypedCase{"12 34\r", 12, 0}, TypedCase{"3 dice\r", 3, 0}, TypedCase{"+5\r", 5, 0},
        TypedCase{"-0\r", 0, 0}, TypedCase{"007\r", 7, 0}, TypedCase{"$1F\r", 31, 0},
        TypedCase{"0x1f\r", 31, 0}, TypedCase{"x1F\r", 31, 0}, TypedCase{"%101\r", 5, 0},
        TypedCase{"&17\r", 15, 0}, TypedCase{"-$FF\r", -255, 0},
        TypedCase{"$FFFFFFFFFFFFFFFF\r", -1, 0}, TypedCase{"9223372036854775807\r", INT64_MAX, 0},
        TypedCase{"-9223372036854775808\r", INT64_MIN, 0},
        TypedCase{"9223372036854775808\r", 0, InvalidNumberResult},
        TypedCase{"3dice\r", 0, InvalidNumberResult}, TypedCase{"1.5\r", 0, InvalidNumberResult},
        TypedCase{"0x\r", 0, InvalidNumberResult}, TypedCase{"&8\r", 0, InvalidNumberResult}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return SpelledOut(info.param.typed); });

TEST(ReadOnTheConsole, BlankLinesMoveTheCursorDownOneRowEach) {
  testing::MemoryConsole console;
  testing::ScreenSession session(console);
  GotoXY(10, 3);
  console.QueueText("\r");
  console.QueueText("  \t\r");
  console.QueueText("7\r");
  EXPECT_EQ(ReadInteger(Input), 7);
  EndLine(Input);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(console.WindowRow(3), "  \t");  // the line of blanks, echoed on row 4
  EXPECT_EQ(console.WindowRow(4), "7");
  EXPECT_EQ(console.Cursor().X, 0);
  EXPECT_EQ(console.Cursor().Y, 5);
}

TEST(ReadOnTheConsole, ReadCharTakesTheFirstCharacterOfTheLine) {
  struct Case {
    const char* typed;
    uint8_t ch;
  } cases[] = {{"y\r", 'y'}, {"yes\r", 'y'}, {"\r", 13}, {" y\r", ' '}, {"Yes\r", 'Y'}};
  for (const Case& c : cases) {
    testing::MemoryConsole console;
    testing::ScreenSession session(console);
    console.QueueText(c.typed);
    console.QueueText("next\r");
    EXPECT_EQ(ReadChar(Input), c.ch) << c.typed;
    EndLine(Input);
    // Ending the line discards the rest of the answer, and only that.
    EXPECT_EQ(ReadChar(Input), 'n') << c.typed;
    EXPECT_EQ(InOutRes, 0);
  }
}

TEST(ReadOnTheConsole, EndOfInputGivesZeroAndCtrlZ) {
  testing::MemoryConsole console;
  testing::ScreenSession session(console);
  EXPECT_EQ(ReadInteger(Input), 0);
  EXPECT_EQ(ReadChar(Input), 26);
  EXPECT_EQ(InOutRes, 0);
}

}  // namespace
}  // namespace rtl
