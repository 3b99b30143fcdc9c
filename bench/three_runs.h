// How the window benchmarks are run: one iteration at a time, three times
// over, reporting the smallest and the largest run beside Google
// Benchmark's own mean, median and standard deviation. Applied to a
// registration: BENCHMARK(BM_X)->Apply(bench::three_runs_with_min_and_max).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double smallest(const std::vector<double>& runs) {
  return *std::min_element(runs.begin(), runs.end());
}
inline double largest(const std::vector<double>& runs) {
  return *std::max_element(runs.begin(), runs.end());
}

inline void three_runs_with_min_and_max(benchmark::internal::Benchmark* b) {
  b->Iterations(1)
      ->Repetitions(3)
      ->ComputeStatistics("min", smallest)
      ->ComputeStatistics("max", largest);
}

}  // namespace bench
