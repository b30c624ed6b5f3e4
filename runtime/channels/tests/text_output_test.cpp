#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <string>

#include "channels/plain_device.h"
#include "channels/text_output.h"
#include "errors/run_error.h"
#include "testing/pipe_channel.h"

namespace rtl {
namespace {

using testing::PipeOutput;

TEST(WriteText, PadsToTheWidthAndNeverCuts) {
  struct Case {
    std::string text;
    int32_t width;
    std::string written;
  } cases[] = {
      {"12", 7, "     12"},
      {"12", 0, "12"},
      {"12", -5, "12"},
      {"12", 1, "12"},
      {"12", 2, "12"},
      {"", 3, "   "},
      {"abc", 300, std::string(297, ' ') + "abc"},
  };
  for (const Case& c : cases) {
    PipeOutput out;
    WriteText(out.t, c.text, c.width);
    FlushText(out.t);
    EXPECT_EQ(out.Received(), c.written) << "width " << c.width;
    EXPECT_EQ(InOutRes, 0);
  }
}

TEST(FinishLine, EndsTheLineInTheStyleTheChannelWasOpenedWith) {
  struct Case {
    TextLineBreakStyle style;
    std::string written;
  } cases[] = {{TextLineBreakStyle::CRLF, "a\r\n"},
               {TextLineBreakStyle::LF, "a\n"},
               {TextLineBreakStyle::CR, "a\r"}};
  for (const Case& c : cases) {
    DefaultTextLineBreakStyle = c.style;
    PipeOutput out;
    DefaultTextLineBreakStyle = TextLineBreakStyle::CRLF;
    WriteText(out.t, "a");
    FinishLine(out.t);
    FlushText(out.t);
    EXPECT_EQ(out.Received(), c.written);
  }
}

TEST(WriteInteger, WritesDecimalDigitsWithSign) {
  struct Case {
    int64_t value;
    int32_t width;
    std::string written;
  } cases[] = {{0, 0, "0"},
               {-17, 5, "  -17"},
               {INT64_MAX, 0, "9223372036854775807"},
               {INT64_MIN, 0, "-9223372036854775808"}};
  for (const Case& c : cases) {
    PipeOutput out;
    WriteInteger(out.t, c.value, c.width);
    FlushText(out.t);
    EXPECT_EQ(out.Received(), c.written);
  }
}

TEST(PlainDevice, WritesOutInPiecesOfTheBufferSize) {
  PipeOutput out;
  // A pipe is no character device: nothing goes out until the buffer fills.
  EXPECT_EQ(out.t.FlushFunc, nullptr);
  WriteText(out.t, std::string(300, 'a'));
  FinishWrite(out.t);
  FinishLine(out.t);
  EXPECT_EQ(out.t.BufPos, 46u);  // 44 letters and the line ending
  FlushText(out.t);
  EXPECT_EQ(out.Received(), std::string(300, 'a') + "\r\n");
}

#if !defined(_WIN32)
// Over POSIX devices.
TEST(PlainDevice, FlushesAtOnceOnACharacterDevice) {
  int null = open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  TextRec t;
  OpenPlain(t, null, FileMode::Output);
  EXPECT_NE(t.FlushFunc, nullptr);
  WriteText(t, "line");
  FinishLine(t);
  EXPECT_EQ(t.BufPos, 0u);
  close(null);
}

TEST(PlainDevice, AFailedWriteOutIsDiskFull) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  TextRec t;
  OpenPlain(t, full, FileMode::Output);
  WriteText(t, "lost");
  FinishLine(t);
  EXPECT_EQ(InOutRes, 101);
  EXPECT_EQ(t.BufPos, 0u);
  // Nothing more happens while the result is pending.
  WriteText(t, "more");
  EXPECT_EQ(t.BufPos, 0u);
  InOutRes = 0;
  close(full);
}

#endif

TEST(OutputOperations, RefuseChannelsNotOpenForOutput) {
  struct Case {
    FileMode mode;
    uint16_t result;
  } cases[] = {{FileMode::Input, 105}, {FileMode::Closed, 103}, {FileMode::Append, 103}};
  for (const Case& c : cases) {
    for (void (*op)(TextRec&) :
         {+[](TextRec& t) { WriteText(t, "x"); }, +[](TextRec& t) { FinishLine(t); },
          +[](TextRec& t) { FlushText(t); }}) {
      TextRec t;
      t.Mode = c.mode;
      op(t);
      EXPECT_EQ(InOutRes, c.result);
      InOutRes = 0;
    }
  }
}

TEST(IoResults, SystemErrorsMapIntoIoResults) {
  struct Case {
    uint32_t error;
    uint16_t result;
  } cases[] = {{19, 150}, {31, 162},  {32, 5}, {112, 101}, {145, 5},
               {183, 5},  {206, 206}, {2, 2},  {109, 109}, {0x12345, 0x2345}};
  for (const Case& c : cases) EXPECT_EQ(IoResultFromSystemError(c.error), c.result) << c.error;
}

}  // namespace
}  // namespace rtl
