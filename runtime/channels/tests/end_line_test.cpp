#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "channels/text_input.h"
#include "errors/run_error.h"
#include "testing/pipe_channel.h"

namespace rtl {
namespace {

using testing::ClosePipe;
using testing::InputChannelWith;
using testing::Unread;

struct EndLineCase {
  const char* name;
  std::string input;
  int endLines;  // how many times the line is ended
  std::string unread;
};

// A refill takes at most 256 bytes, so 255 bytes of padding put the next byte
// last in the first refill.
const std::string kPad(255, 'x');

class EndLineTest : public ::testing::TestWithParam<EndLineCase> {};

TEST_P(EndLineTest, LeavesTheRestOfTheInputUnread) {
  const EndLineCase& c = GetParam();
  TextRec t = InputChannelWith(c.input);
  for (int i = 0; i < c.endLines; ++i) EndLine(t);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(Unread(t), c.unread);
  ClosePipe(t);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, EndLineTest,
    ::testing::Values(EndLineCase{"CrLf", "abc\r\nxyz", 1, "xyz"},
                      EndLineCase{"LfAlone", "abc\nxyz", 1, "xyz"},
                      EndLineCase{"LoneCrLeavesNextByte", "abc\rxyz", 1, "xyz"},
                      EndLineCase{"CrAtEndOfInput", "abc\r", 1, ""},
                      EndLineCase{"NoLineEndAtAll", "abc", 1, ""},
                      EndLineCase{"CrEndsOneRefillLfStartsNext", kPad + "\r\nrest", 1, "rest"},
                      EndLineCase{"CrEndsOneRefillLetterStartsNext", kPad + "\rrest", 1, "rest"},
                      EndLineCase{"LongLineAcrossRefills", std::string(600, 'a') + "\r\nz", 1, "z"},
                      EndLineCase{"CtrlZInsideLineStopsBeforeIt", "ab\x1a\ncd", 1, "\x1a\ncd"},
                      EndLineCase{"CtrlZAtReadPositionIsLeft", "\x1a\r\nab", 1, "\x1a\r\nab"},
                      EndLineCase{"CtrlZAfterLoneCr", "ab\r\x1a", 1, "\x1a"},
                      EndLineCase{"EmptyInputReturnsAtOnce", "", 1, ""},
                      EndLineCase{"TwoLines", "one\r\ntwo\r\nthree", 2, "three"},
                      EndLineCase{"EmptyLines", "\r\n\n\rx", 3, "x"}),
    [](const ::testing::TestParamInfo<EndLineCase>& info) { return info.param.name; });

TEST(EndLine, ReadsPastCtrlZWhenItMarksNoEndOfInput) {
  CtrlZMarksEOF = false;
  TextRec t = InputChannelWith("\x1a\x1a\r\nab");
  EndLine(t);
  CtrlZMarksEOF = true;
  EXPECT_EQ(Unread(t), "ab");
  ClosePipe(t);
}

TEST(ReadOperations, RefuseChannelsNotOpenForInput) {
  struct Case {
    FileMode mode;
    uint16_t result;
  } cases[] = {{FileMode::Output, 104},
               {FileMode::Append, 104},
               {FileMode::Closed, 103},
               {FileMode::InOut, 103}};
  for (const Case& c : cases) {
    TextRec t;
    t.Mode = c.mode;
    EndLine(t);
    EXPECT_EQ(InOutRes, c.result);
    InOutRes = 0;
  }
}

#if !defined(_WIN32)
// Over POSIX devices.
TEST(ReadOperations, AFailedRefillLeavesTheMappedResult) {
  struct Case {
    const char* path;
    int flags;
    uint16_t result;
  } cases[] = {{"/dev/null", O_WRONLY, 6},  // not open for reading: invalid handle
               {"/", O_RDONLY, 5}};         // a directory: access denied
  for (const Case& c : cases) {
    int fd = open(c.path, c.flags);
    ASSERT_GE(fd, 0) << c.path;
    TextRec t;
    OpenPlain(t, fd, FileMode::Input);
    EndLine(t);
    EXPECT_EQ(InOutRes, c.result) << c.path;
    EXPECT_EQ(t.BufEnd, 0u);
    InOutRes = 0;
    close(fd);
  }
}

#endif

TEST(ReadOperations, DoNothingWhileAResultIsPending) {
  TextRec t = InputChannelWith("abc\r\nxyz");
  InOutRes = 101;
  EndLine(t);
  EXPECT_EQ(InOutRes, 101);
  InOutRes = 0;
  EXPECT_EQ(Unread(t), "abc\r\nxyz");
  ClosePipe(t);
}

}  // namespace
}  // namespace rtl
