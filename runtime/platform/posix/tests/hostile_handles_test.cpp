// Plain channels over handles that push back: a pipe with no room, a write
// cut short by a signal, and the errno values a read or write can meet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <string>
#include <thread>

#include "channels/plain_device.h"
#include "channels/text_input.h"
#include "channels/text_output.h"
#include "errors/run_error.h"
#include "platform/posix/errno_errors.h"

namespace rtl {
namespace {

void Nothing(int) {}

// Fills the pipe until it takes no more; returns how many bytes that took.
size_t FillPipe(int writeEnd) {
  int flags = fcntl(writeEnd, F_GETFL);
  fcntl(writeEnd, F_SETFL, flags | O_NONBLOCK);
  char chunk[4096] = {};
  size_t filled = 0;
  ssize_t n;
  while ((n = write(writeEnd, chunk, sizeof chunk)) > 0) filled += static_cast<size_t>(n);
  fcntl(writeEnd, F_SETFL, flags);
  return filled;
}

struct WaitingPipeCase {
  const char* name;
  bool nonBlocking;  // the pipe gives EAGAIN instead of waiting
  bool interrupted;  // signals without SA_RESTART hit the wait
};

class WaitingPipeTest : public ::testing::TestWithParam<WaitingPipeCase> {};

// A write-out that has to wait for the reader still hands over every byte,
// once, and is no failure.
TEST_P(WaitingPipeTest, AWriteOutThatWaitsLosesNothing) {
  const WaitingPipeCase& c = GetParam();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  size_t filled = FillPipe(fds[1]);
  if (c.nonBlocking) fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);

  struct sigaction interrupt {};
  struct sigaction before {};
  interrupt.sa_handler = Nothing;  // no SA_RESTART: a waiting write gives EINTR
  sigaction(SIGUSR1, &interrupt, &before);

  pthread_t writer = pthread_self();
  std::string got;
  std::thread reader([&] {
    if (c.interrupted) {
      for (int i = 0; i < 5; ++i) {
        timespec pace{0, 5000000};
        nanosleep(&pace, nullptr);
        pthread_kill(writer, SIGUSR1);
      }
    }
    char chunk[4096];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0) got.append(chunk, static_cast<size_t>(n));
  });

  TextRec t;
  OpenPlain(t, fds[1], FileMode::Output);
  std::string text(TextBufSize, 'z');
  WriteText(t, text.substr(0, 200));
  WriteText(t, text.substr(200) + "tail");
  FlushText(t);
  uint16_t result = InOutRes;
  InOutRes = 0;
  close(fds[1]);
  reader.join();
  close(fds[0]);
  sigaction(SIGUSR1, &before, nullptr);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(got.size(), filled + TextBufSize + 4);
  EXPECT_EQ(got.substr(filled), text + "tail");
}

INSTANTIATE_TEST_SUITE_P(Pipes, WaitingPipeTest,
                         ::testing::Values(WaitingPipeCase{"Blocking", false, false},
                                           WaitingPipeCase{"NonBlocking", true, false},
                                           WaitingPipeCase{"BlockingInterrupted", false, true},
                                           WaitingPipeCase{"NonBlockingInterrupted", true, true}),
                         [](const ::testing::TestParamInfo<WaitingPipeCase>& info) {
                           return info.param.name;
                         });

// A refill that has to wait for the writer gets the line once it comes, and
// is no failure.
TEST_P(WaitingPipeTest, ARefillThatWaitsGetsTheLine) {
  const WaitingPipeCase& c = GetParam();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  if (c.nonBlocking) fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);

  struct sigaction interrupt {};
  struct sigaction before {};
  interrupt.sa_handler = Nothing;
  sigaction(SIGUSR1, &interrupt, &before);

  pthread_t waiter = pthread_self();
  std::thread writer([&] {
    for (int i = 0; i < (c.interrupted ? 5 : 1); ++i) {
      timespec pace{0, 5000000};
      nanosleep(&pace, nullptr);
      if (c.interrupted) pthread_kill(waiter, SIGUSR1);
    }
    const char line[] = "typed\r\nrest";
    ssize_t n = write(fds[1], line, sizeof line - 1);
    (void)n;
    close(fds[1]);
  });

  TextRec t;
  OpenPlain(t, fds[0], FileMode::Input);
  EndLine(t);
  uint16_t result = InOutRes;
  InOutRes = 0;
  writer.join();
  sigaction(SIGUSR1, &before, nullptr);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.Buffer) + t.BufPos, t.BufEnd - t.BufPos),
            "rest");
  close(fds[0]);
}

// What a failed read leaves pending, by errno; 0 is end of input. A failed
// write always ends as 101, whatever its errno, since it took fewer bytes.
TEST(ErrnoErrors, ReadFailuresBecomeTheResultsOfTheirSystemErrors) {
  struct Case {
    int error;
    uint16_t result;
  } cases[] = {{EBADF, 6},    {EACCES, 5},  {EISDIR, 5},  {EPERM, 5},      {EIO, 161},
               {ENXIO, 152},  {ENOMEM, 8},  {EINVAL, 87}, {ENOSPC, 101},   {EFBIG, 101},
               {EDQUOT, 101}, {EROFS, 150}, {EPIPE, 0},   {ECONNRESET, 0}, {ETIMEDOUT, 162}};
  for (const Case& c : cases) {
    uint32_t error = SystemErrorFromErrno(c.error, IoDirection::Read);
    uint16_t result = error == ERROR_BROKEN_PIPE ? 0 : IoResultFromSystemError(error);
    EXPECT_EQ(result, c.result) << "errno " << c.error;
  }
  // Written into a pipe nobody reads: the pipe has gone away, no end of input.
  EXPECT_EQ(SystemErrorFromErrno(EPIPE, IoDirection::Write), ERROR_NO_DATA);
  EXPECT_EQ(SystemErrorFromErrno(EIO, IoDirection::Write), ERROR_WRITE_FAULT);
}

}  // namespace
}  // namespace rtl
