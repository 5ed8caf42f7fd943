// The console report, followed by a table that puts the library and the
// C-library oracle of each check side by side: their median CPU time per
// call over the repetitions of one run, and the ratio of the two.
#ifndef TAVREL8_BENCH_SIDE_BY_SIDE_REPORTER_H
#define TAVREL8_BENCH_SIDE_BY_SIDE_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tavrel8_bench {

// Benchmarks are named "<check>/library" and "<check>/reference".
class SideBySideReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &reports) override;
  void Finalize() override;

 private:
  struct Pair {
    double library = 0.0;
    double reference = 0.0;
  };
  std::vector<std::string> order_;
  std::map<std::string, Pair> pairs_;
};

}  // namespace tavrel8_bench

#endif  // TAVREL8_BENCH_SIDE_BY_SIDE_REPORTER_H
