// The real-number field conversion next to the C library's formatting of the
// same long double, value by value, in the scientific and the fixed layout.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "real_to_text.h"

namespace {

using rtl::RealToFieldText;

// The conversion takes one division (or multiplication) by 10 per decimal
// order of magnitude, so the spread of exponents is what sets its cost.
const long double Values[] = {17284.0L, -0.0996L, 123456789012345678.0L, 9.99L, 1e-30L, 2.5e300L,
                              -1e-300L, 1e4000L};

void ValueArgs(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(sizeof Values / sizeof Values[0]); ++i) b->Arg(i);
}

void BM_RealToFieldTextScientific(benchmark::State& state) {
  const long double value = Values[state.range(0)];
  for (auto _ : state) {
    std::string text = RealToFieldText(rtl::NoWidth, -1, value, rtl::RealComp);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RealToFieldTextScientific)->Apply(ValueArgs);

// The same 15 significant digits as Comp's scientific text.
void BM_SnprintfScientific(benchmark::State& state) {
  const long double value = Values[state.range(0)];
  for (auto _ : state) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%23.14Le", value);
    std::string text(buffer, static_cast<size_t>(n));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SnprintfScientific)->Apply(ValueArgs);

// Only the values that both write in the fixed layout.
void FixedArgs(benchmark::internal::Benchmark* b) {
  for (int i : {0, 1, 2, 3}) b->Arg(i);
}

void BM_RealToFieldTextFixed(benchmark::State& state) {
  const long double value = Values[state.range(0)];
  for (auto _ : state) {
    std::string text = RealToFieldText(7, 2, value, rtl::RealComp);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RealToFieldTextFixed)->Apply(FixedArgs);

void BM_SnprintfFixed(benchmark::State& state) {
  const long double value = Values[state.range(0)];
  for (auto _ : state) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%7.2Lf", value);
    std::string text(buffer, static_cast<size_t>(n));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SnprintfFixed)->Apply(FixedArgs);

}  // namespace

BENCHMARK_MAIN();
