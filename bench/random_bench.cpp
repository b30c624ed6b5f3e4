// The project's MT19937 next to the standard library's, on raw outputs and on
// the throws of a die.
#include <benchmark/benchmark.h>

#include <random>

#include "random.h"

namespace {

void BM_RandomWord(benchmark::State& state) {
  RandSeed = 5489;
  for (auto _ : state) benchmark::DoNotOptimize(RandomWord());
}
BENCHMARK(BM_RandomWord)->Name("MT19937 word | ours");

void BM_StdMt19937(benchmark::State& state) {
  std::mt19937 generator(5489);
  for (auto _ : state) benchmark::DoNotOptimize(generator());
}
BENCHMARK(BM_StdMt19937)->Name("MT19937 word | std::mt19937");

void BM_RandomSix(benchmark::State& state) {
  RandSeed = 5489;
  for (auto _ : state) benchmark::DoNotOptimize(Random(6));
}
BENCHMARK(BM_RandomSix)->Name("throw of a die | ours");

// The same scaling on the standard generator: the high half of x * 6.
void BM_StdMt19937Six(benchmark::State& state) {
  std::mt19937 generator(5489);
  for (auto _ : state) {
    benchmark::DoNotOptimize(static_cast<int32_t>((uint64_t{generator()} * 6) >> 32));
  }
}
BENCHMARK(BM_StdMt19937Six)->Name("throw of a die | std::mt19937 scaled");

// The standard library's own way of throwing a die.
void BM_StdUniformSix(benchmark::State& state) {
  std::mt19937 generator(5489);
  std::uniform_int_distribution<int32_t> die(0, 5);
  for (auto _ : state) benchmark::DoNotOptimize(die(generator));
}
BENCHMARK(BM_StdUniformSix)->Name("throw of a die | uniform_int_distribution");

}  // namespace

BENCHMARK_MAIN();
