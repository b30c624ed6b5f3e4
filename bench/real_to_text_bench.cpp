// The real-number field conversion next to the C library's snprintf,
// std::to_chars and {fmt}, each writing the same layout of the same value in
// the same run. A case is named "<what> | <who>"; bench/ratios.awk divides
// each peer's time into ours.
//
// Sets of values rotate through 1024 entries per case, so the branch
// predictor learns no single value.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "quotient_chain.h"
#include "real_to_text.h"
#include "tenth_scaling.h"

namespace {

// What a case writes: our field specification and the C library's format
// for the same layout.
struct Layout {
  const char* Name;
  int32_t Width;
  int32_t Decimals;
  const char* Printf;  // for a long double
  int Precision;       // for to_chars and {fmt}
  bool Scientific;
};

const Layout CompLayouts[] = {
    {"no width", rtl::NoWidth, -1, "%23.14Le", 14, true},
    {"width 7", 7, -1, "%10.1Le", 1, true},
    {"width 7, 2 decimals", 7, 2, "%7.2Lf", 2, false},
    {"width 7, 0 decimals", 7, 0, "%7.0Lf", 0, false},
};

const Layout DoubleScientific = {"14 decimals scientific", rtl::NoWidth, -1, "%22.14Le", 14, true};
const Layout DoubleFixed = {"2 decimals fixed", 0, 2, "%.2Lf", 2, false};
const Layout ExtendedScientific = {
    "16 decimals scientific", rtl::NoWidth, -1, "%25.16Le", 16, true};

constexpr size_t SetSize = 1024;

using Values = std::vector<long double>;

Values Repeated(long double v) {
  return Values(SetSize, v);
}

// Doubles with a random significand and a decimal exponent spread evenly
// over [low, high].
Values RandomDoubles(int low, int high, uint64_t seed) {
  std::mt19937_64 random(seed);
  Values values;
  for (size_t i = 0; i < SetSize; ++i) {
    const double mantissa = 1 + static_cast<double>(random() >> 11) * 0x1p-53;
    const int exponent = low + static_cast<int>(random() % static_cast<uint64_t>(high - low + 1));
    const double d = mantissa * std::pow(10.0, exponent);
    values.push_back(std::isfinite(d) ? d : mantissa);
  }
  return values;
}

// Extended values of one decimal magnitude, random in their last digits.
Values RandomAtMagnitude(int exponent, uint64_t seed) {
  std::mt19937_64 random(seed);
  Values values;
  char text[64];
  for (size_t i = 0; i < SetSize; ++i) {
    std::snprintf(text, sizeof text, "%d.%016llue%d", static_cast<int>(1 + random() % 9),
                  static_cast<unsigned long long>(random() % 10000000000000000u), exponent);
    values.push_back(std::strtold(text, nullptr));
  }
  return values;
}

void Ours(benchmark::State& state, const Values& values, Layout layout, rtl::TReal_Type kind) {
  size_t i = 0;
  for (auto _ : state) {
    std::string text = rtl::RealToFieldText(layout.Width, layout.Decimals, values[i], kind);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % SetSize;
  }
}

void Snprintf(benchmark::State& state, const Values& values, Layout layout) {
  size_t i = 0;
  for (auto _ : state) {
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, layout.Printf, values[i]);
    std::string text(buffer, static_cast<size_t>(n));
    benchmark::DoNotOptimize(text);
    i = (i + 1) % SetSize;
  }
}

void ToChars(benchmark::State& state, const Values& values, Layout layout) {
  const auto format = layout.Scientific ? std::chars_format::scientific : std::chars_format::fixed;
  size_t i = 0;
  for (auto _ : state) {
    char buffer[128];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, values[i], format, layout.Precision);
    std::string text(buffer, result.ptr);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % SetSize;
  }
}

void Fmt(benchmark::State& state, const Values& values, Layout layout) {
  size_t i = 0;
  for (auto _ : state) {
    char buffer[128];
    char* end = layout.Scientific ? fmt::format_to(buffer, "{:.{}e}", values[i], layout.Precision)
                                  : fmt::format_to(buffer, "{:.{}f}", values[i], layout.Precision);
    std::string text(buffer, end);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % SetSize;
  }
}

// The floor under a conversion whose digits come from a chain of `steps`
// multiplications or divisions by ten: that many x87 multiplications, each
// waiting for the one before. The factor keeps the value normal however long
// the chain.
[[gnu::noinline]] long double X87Chain(long double a, int steps) {
  const long double factor = 1 + 0x1p-40L;
  for (int i = 0; i < steps; ++i) {
    a = a * factor;
    asm("" : "+t"(a));  // on the register stack, with nothing to fold
  }
  return a;
}

// Keeps a result without taking the address of the variable that holds it,
// which would put that variable in memory.
[[gnu::noinline]] void Keep(long double a) {
  asm volatile("" : : "t"(a));
}

void Floor(benchmark::State& state, int steps) {
  long double a = 1;
  for (auto _ : state) {
    a = X87Chain(a, steps);
    if (a > 2) a = 1;
  }
  Keep(a);
}

// One dependent x87 multiplication per iteration: its latency, the ns per
// step of the floor.
void X87MultiplyStep(benchmark::State& state) {
  long double a = 1;
  const long double factor = 1 + 0x1p-40L;
  for (auto _ : state) {
    a = a * factor;
    asm volatile("" : "+t"(a));
  }
  Keep(a);
}

// One division by ten as the conversion's chain takes it, per iteration.
void DivisionStep(benchmark::State& state) {
  rtl::Quotient q{uint64_t{1} << 63, 0};
  for (auto _ : state) {
    q.M = rtl::TenthOf(q).M;
    asm volatile("" : "+r"(q.M));
  }
  benchmark::DoNotOptimize(q);
}

// The conversion's own chains on the significand of 1e4000 (4001 quotients
// above 1) and on 1e-4000 (3999 multiplications to a tenth).
constexpr int LongChainExponent = 4000;

void DivisionChain(benchmark::State& state) {
  const long double value = 1e4000L;
  uint64_t significand;
  uint16_t top;
  std::memcpy(&significand, &value, 8);
  std::memcpy(&top, reinterpret_cast<const char*>(&value) + 8, 2);
  const rtl::Quotient start{significand, top - 16383};
  const long double oneBound = 1.0L - 1.0842021725e-19L;  // 1 − the Extended correction
  uint64_t bound;
  std::memcpy(&bound, &oneBound, 8);
  for (auto _ : state) {
    rtl::Quotient kept[rtl::StoredQuotients];
    benchmark::DoNotOptimize(rtl::QuotientChain(start, bound, kept));
  }
}

void MultiplicationChain(benchmark::State& state) {
  const long double bound = 0.1L - 1.0842021725e-19L;
  const long double value = 1e-4000L;
  const rtl::ExactValue start = rtl::ExactOf(value);
  const rtl::ExactValue tenth = rtl::ExactOf(bound);
  for (auto _ : state) {
    int32_t steps;
    benchmark::DoNotOptimize(rtl::ScaleToTenth(start, tenth, steps));
    benchmark::DoNotOptimize(steps);
  }
}

// Our conversion and its three peers on one set of values; where its digits
// can come from a chain of `chainSteps` steps, the floor beside them.
void RegisterCase(const std::string& what, Values values, Layout layout, rtl::TReal_Type kind,
                  int chainSteps = 0) {
  auto shared = std::make_shared<const Values>(std::move(values));
  benchmark::RegisterBenchmark((what + " | ours").c_str(), [shared, layout, kind](auto& state) {
    Ours(state, *shared, layout, kind);
  });
  if (chainSteps > 0) {
    benchmark::RegisterBenchmark((what + " | floor").c_str(),
                                 [chainSteps](auto& state) { Floor(state, chainSteps); });
  }
  benchmark::RegisterBenchmark((what + " | snprintf").c_str(),
                               [shared, layout](auto& state) { Snprintf(state, *shared, layout); });
  benchmark::RegisterBenchmark((what + " | to_chars").c_str(),
                               [shared, layout](auto& state) { ToChars(state, *shared, layout); });
  benchmark::RegisterBenchmark((what + " | fmt").c_str(),
                               [shared, layout](auto& state) { Fmt(state, *shared, layout); });
}

void RegisterAll() {
  for (const Layout& layout : CompLayouts) {
    RegisterCase(std::string("Comp 17284, ") + layout.Name, Repeated(17284), layout, rtl::RealComp);
  }
  // Whole Comp values of 1 to 19 digits.
  {
    std::mt19937_64 random(7);
    Values comps;
    for (size_t i = 0; i < SetSize; ++i) {
      const int digits = 1 + static_cast<int>(random() % 19);
      uint64_t limit = 1;
      for (int d = 0; d < digits && limit <= UINT64_MAX / 10; ++d) limit *= 10;
      comps.push_back(static_cast<long double>(static_cast<int64_t>(random() % limit >> 1)));
    }
    for (const Layout& layout : CompLayouts) {
      RegisterCase(std::string("random Comp, ") + layout.Name, comps, layout, rtl::RealComp);
    }
  }
  RegisterCase("doubles 1e-20..1e20, 14 decimals scientific", RandomDoubles(-20, 19, 11),
               DoubleScientific, rtl::RealDouble);
  RegisterCase("doubles 1e-20..1e20, 2 decimals fixed", RandomDoubles(-20, 19, 11), DoubleFixed,
               rtl::RealDouble);
  // A large value's chain takes one division per quotient above 1
  // (exponent + 1), a small one's a multiplication per leading zero
  // (exponent − 1).
  for (int exponent : {300, 1000, 4000, -300, -1000, -4000}) {
    const int steps = exponent > 0 ? exponent + 1 : -exponent - 1;
    RegisterCase("random at 1e" + std::to_string(exponent) + ", 14 decimals scientific",
                 RandomAtMagnitude(exponent, static_cast<uint64_t>(exponent) + 5000),
                 DoubleScientific, rtl::RealDouble, steps);
    const std::string round = "1e" + std::to_string(exponent);
    RegisterCase(round + " itself, 14 decimals scientific",
                 Repeated(std::strtold(round.c_str(), nullptr)), DoubleScientific, rtl::RealDouble,
                 steps);
  }
  // The same magnitudes as Extended with all 17 digits.
  for (int exponent : {300, 1000, 4000, -300, -1000, -4000}) {
    const int steps = exponent > 0 ? exponent + 1 : -exponent - 1;
    const std::string round = "1e" + std::to_string(exponent);
    RegisterCase("Extended random at " + round + ", 16 decimals scientific",
                 RandomAtMagnitude(exponent, static_cast<uint64_t>(exponent) + 9000),
                 ExtendedScientific, rtl::RealExtended, steps);
    RegisterCase("Extended " + round + " itself, 16 decimals scientific",
                 Repeated(std::strtold(round.c_str(), nullptr)), ExtendedScientific,
                 rtl::RealExtended, steps);
  }
  benchmark::RegisterBenchmark("floor: one x87 multiplication, ns per step | ours",
                               X87MultiplyStep);
  benchmark::RegisterBenchmark("chain step: one division by ten, ns per step | ours", DivisionStep);
  const std::string divisions = std::to_string(LongChainExponent + 1);
  const std::string multiplications = std::to_string(LongChainExponent - 1);
  benchmark::RegisterBenchmark(("chain of " + divisions + " divisions by ten | ours").c_str(),
                               DivisionChain);
  benchmark::RegisterBenchmark(("chain of " + divisions + " divisions by ten | floor").c_str(),
                               [](auto& state) { Floor(state, LongChainExponent + 1); });
  benchmark::RegisterBenchmark(
      ("chain of " + multiplications + " multiplications by ten | ours").c_str(),
      MultiplicationChain);
  benchmark::RegisterBenchmark(
      ("chain of " + multiplications + " multiplications by ten | floor").c_str(),
      [](auto& state) { Floor(state, LongChainExponent - 1); });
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
