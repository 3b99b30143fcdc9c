// How the repeated benchmarks are run: three repetitions, reporting the
// smallest and the largest beside Google Benchmark's own mean, median and
// standard deviation; the window benchmarks take one iteration a
// repetition. Applied to a registration:
// BENCHMARK(BM_X)->Apply(bench::three_runs_with_min_and_max).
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

inline void three_repetitions_with_min_and_max(benchmark::internal::Benchmark* b) {
  b->Repetitions(3)->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);
}

inline void three_runs_with_min_and_max(benchmark::internal::Benchmark* b) {
  three_repetitions_with_min_and_max(b->Iterations(1));
}

}  // namespace bench
