// Reading an integer from a text input next to strtoll on the same bytes, per
// token length of 1 to 19 digits. Both see a buffer that holds the token and
// the blank after it; ours also skips nothing, collects the token and leaves
// the blank unread, as it does on every line. The time per byte of token is
// the figure: "ns per byte" in the counters. A case is named
// "<what> | <who>"; bench/ratios.awk divides the peer's time into ours.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "channels/read_number.h"
#include "channels/text_rec.h"
#include "errors/run_error.h"

namespace {

// The token of `digits` digits, without a leading zero, then a blank.
std::string Token(int digits) {
  std::string text;
  for (int i = 0; i < digits; ++i) text.push_back(static_cast<char>('1' + (i * 7) % 9));
  return text + " ";
}

void EndOfInput(rtl::TextRec& t) {
  t.BufPos = 0;
  t.BufEnd = 0;
}

void Ours(benchmark::State& state, int digits) {
  const std::string text = Token(digits);
  rtl::TextRec t;
  t.Mode = rtl::FileMode::Input;
  t.InOutFunc = EndOfInput;
  std::memcpy(t.Buffer, text.data(), text.size());
  for (auto _ : state) {
    t.BufPos = 0;
    t.BufEnd = static_cast<uint32_t>(text.size());
    benchmark::DoNotOptimize(rtl::ReadInteger(t));
  }
  if (rtl::InOutRes != 0) state.SkipWithError("the token was refused");
  state.counters["ns per byte"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * digits,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Strtoll(benchmark::State& state, int digits) {
  const std::string text = Token(digits);
  char buffer[rtl::TextBufSize];
  std::memcpy(buffer, text.data(), text.size() + 1);
  for (auto _ : state) {
    char* end;
    benchmark::DoNotOptimize(std::strtoll(buffer, &end, 10));
    benchmark::DoNotOptimize(end);
  }
  state.counters["ns per byte"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * digits,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RegisterAll() {
  for (int digits : {1, 2, 4, 8, 12, 16, 19}) {
    const std::string what = "integer of " + std::to_string(digits) + " digits";
    benchmark::RegisterBenchmark((what + " | ours").c_str(),
                                 [digits](auto& state) { Ours(state, digits); });
    benchmark::RegisterBenchmark((what + " | strtoll").c_str(),
                                 [digits](auto& state) { Strtoll(state, digits); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
