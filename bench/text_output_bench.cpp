// Writing lines through a text channel against the C library's stdio, both
// into /dev/null opened as a regular stream (no flush per line).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "channels/plain_device.h"
#include "channels/text_output.h"
#include "errors/run_error.h"

namespace {

constexpr const char* kLine = "Formatted as money = $12.35";

// A plain output channel whose flush action is off, as on a file.
rtl::TextRec FileLikeChannel(int fd) {
  rtl::TextRec t;
  rtl::OpenPlain(t, fd, rtl::FileMode::Output);
  t.FlushFunc = nullptr;
  return t;
}

void BM_TextChannelLines(benchmark::State& state) {
  int fd = open("/dev/null", O_WRONLY);
  rtl::TextRec t = FileLikeChannel(fd);
  for (auto _ : state) {
    rtl::WriteText(t, kLine, 30);
    rtl::FinishLine(t);
  }
  rtl::FlushText(t);
  benchmark::DoNotOptimize(rtl::InOutRes);
  close(fd);
}
BENCHMARK(BM_TextChannelLines)->Name("line of text | ours");

void BM_StdioLines(benchmark::State& state) {
  // The same 256-byte buffer as a channel, so both make as many writes.
  static char buffer[256];
  FILE* f = std::fopen("/dev/null", "w");
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  for (auto _ : state) {
    std::fprintf(f, "%30s\r\n", kLine);
  }
  std::fclose(f);
}
BENCHMARK(BM_StdioLines)->Name("line of text | stdio");

void BM_TextChannelInteger(benchmark::State& state) {
  int fd = open("/dev/null", O_WRONLY);
  rtl::TextRec t = FileLikeChannel(fd);
  int64_t value = -9223372036854775807LL;
  for (auto _ : state) {
    rtl::WriteInteger(t, value++, 0);
  }
  rtl::FlushText(t);
  close(fd);
}
BENCHMARK(BM_TextChannelInteger)->Name("integer | ours");

void BM_StdioInteger(benchmark::State& state) {
  // The same 256-byte buffer as a channel, so both make as many writes.
  static char buffer[256];
  FILE* f = std::fopen("/dev/null", "w");
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  long long value = -9223372036854775807LL;
  for (auto _ : state) {
    std::fprintf(f, "%lld", value++);
  }
  std::fclose(f);
}
BENCHMARK(BM_StdioInteger)->Name("integer | stdio");

}  // namespace

BENCHMARK_MAIN();
