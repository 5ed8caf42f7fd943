// The console report, followed by tables that put each check's figures side
// by side: their median CPU time per call over the repetitions of one run,
// and their ratio. The first pairs the library with the C-library oracle; the
// second, when an older build was timed too, pairs it with the library.
#ifndef TAVREL8_BENCH_SIDE_BY_SIDE_REPORTER_H
#define TAVREL8_BENCH_SIDE_BY_SIDE_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavrel8_bench {

// Benchmarks are named "<check>/library", "<check>/oracle" and, for an
// older build of the library, "<check>/baseline".
class SideBySideReporter : public benchmark::ConsoleReporter {
 public:
  // The tables list the checks named here in this order, then the others in
  // the order their figures came: random, when repetitions are interleaved.
  explicit SideBySideReporter(std::vector<std::string> order = {}) : order_(std::move(order)) {}

  void ReportRuns(const std::vector<Run> &reports) override;
  void Finalize() override;

 private:
  struct Figures {
    double library = 0.0;
    double oracle = 0.0;
    double baseline = 0.0;
  };
  void printTable(const char *title, const char *firstName, double Figures::*first, const char *secondName,
                  double Figures::*second, const char *ratioName);

  std::vector<std::string> order_;
  std::map<std::string, Figures> figures_;
};

}  // namespace tavrel8_bench

#endif  // TAVREL8_BENCH_SIDE_BY_SIDE_REPORTER_H
