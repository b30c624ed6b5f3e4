// Money text next to the C library's: FloatToStrF's money kind against
// strfmon_l with the same grouping and decimals, and the plain text against
// snprintf. The C library works on a double; the money text on the exact
// stored digits. A case is named "<what> | <who>"; bench/ratios.awk divides
// the peer's time into ours.
#include <benchmark/benchmark.h>
#include <locale.h>
#include <monetary.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "currency_to_text.h"
#include "format.h"

namespace {

using rtl::Currency;

// Few digits, many digits, negative, and the widest value.
const Currency Values[] = {Currency{123450}, Currency{12345678901234567}, Currency{-99999999},
                           Currency{INT64_MAX}};
const double Doubles[] = {12.345, 1234567890123.4567, -9999.9999, 922337203685477.5807};

void ValueArgs(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < 4; ++i) b->Arg(i);
}

rtl::TFormatSettings DollarSettings() {
  rtl::TFormatSettings s = rtl::InitialFormatSettings();
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 1;
  return s;
}

void BM_FloatToStrFMoney(benchmark::State& state) {
  const Currency value = Values[state.range(0)];
  const rtl::TFormatSettings settings = DollarSettings();
  for (auto _ : state) {
    std::string text = rtl::FloatToStrF(value, rtl::FloatFormatKind::Money, 9999, 2, settings);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FloatToStrFMoney)->Name("money text, 2 decimals, grouped | ours")->Apply(ValueArgs);

// Grouped, with the symbol and two decimals, as the money text above, where
// en_US is installed (LOCPATH may point at one); in the C locale the peer has
// no symbol and no grouping to place, and the label says so.
void BM_StrfmonL(benchmark::State& state) {
  const double value = Doubles[state.range(0)];
  const char* name = "en_US.UTF-8";
  locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  if (locale == nullptr) {
    name = "C";
    locale = newlocale(LC_ALL_MASK, name, nullptr);
  }
  state.SetLabel(name);
  for (auto _ : state) {
    char buffer[64];
    ssize_t n = strfmon_l(buffer, sizeof buffer, locale, "%.2n", value);
    std::string text(buffer, n < 0 ? 0 : static_cast<size_t>(n));
    benchmark::DoNotOptimize(text);
  }
  freelocale(locale);
}
BENCHMARK(BM_StrfmonL)->Name("money text, 2 decimals, grouped | strfmon_l")->Apply(ValueArgs);

void BM_FormatMoneyDirective(benchmark::State& state) {
  const Currency value = Values[state.range(0)];
  const rtl::TFormatSettings settings = DollarSettings();
  for (auto _ : state) {
    std::string text = rtl::Format("Formatted as money = %m", {rtl::Arg(value)}, settings);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatMoneyDirective)->Name("Format with %m")->Apply(ValueArgs);

void BM_FloatToStr(benchmark::State& state) {
  const Currency value = Values[state.range(0)];
  const rtl::TFormatSettings settings = DollarSettings();
  for (auto _ : state) {
    std::string text = rtl::FloatToStr(value, settings);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FloatToStr)->Name("plain text, 15 digits | ours")->Apply(ValueArgs);

// 15 significant digits without trailing zeros, as the plain text.
void BM_SnprintfGeneral(benchmark::State& state) {
  const double value = Doubles[state.range(0)];
  for (auto _ : state) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text(buffer, static_cast<size_t>(n));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SnprintfGeneral)->Name("plain text, 15 digits | snprintf")->Apply(ValueArgs);

}  // namespace

BENCHMARK_MAIN();
