#include "side_by_side_reporter.h"

#include <cstdio>
#include <ostream>

namespace tavrel8_bench {
namespace {

// The figure a run contributes: the median of its repetitions, or the one
// measurement of a run without repetitions.
bool isTheFigure(const benchmark::BenchmarkReporter::Run &run) {
  if (run.error_occurred) return false;
  if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) return run.aggregate_name == "median";
  return run.repetitions <= 1;
}

double nanoseconds(const benchmark::BenchmarkReporter::Run &run) {
  return run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
         benchmark::GetTimeUnitMultiplier(run.time_unit);
}

}  // namespace

void SideBySideReporter::ReportRuns(const std::vector<Run> &reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run &run : reports) {
    if (!isTheFigure(run)) continue;
    const std::string &name = run.run_name.function_name;
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string check = name.substr(0, slash);
    if (pairs_.count(check) == 0) order_.push_back(check);
    Pair &pair = pairs_[check];
    (name.compare(slash + 1, std::string::npos, "library") == 0 ? pair.library : pair.reference) = nanoseconds(run);
  }
}

void SideBySideReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::ostream &out = GetOutputStream();
  char line[128];
  std::snprintf(line, sizeof line, "\n%-28s %14s %16s %8s\n", "median CPU time per call", "library (ns)",
                "reference (ns)", "ratio");
  out << line;
  for (const std::string &check : order_) {
    const Pair &pair = pairs_[check];
    if (pair.library > 0.0 && pair.reference > 0.0) {
      std::snprintf(line, sizeof line, "%-28s %14.1f %16.1f %7.1fx\n", check.c_str(), pair.library, pair.reference,
                    pair.reference / pair.library);
      out << line;
    }
  }
  out.flush();
}

}  // namespace tavrel8_bench
