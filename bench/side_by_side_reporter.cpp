/*
 * Passes every batch of runs through to the normal console report while picking one CPU time per
 * check and role out of it, then prints the comparison tables once all runs are done. ReportRuns
 * fills figures_ and extends order_ batch by batch. Finalize reads both, so the tables hold only
 * what was reported before it.
 */
#include "side_by_side_reporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace tavrel8_bench {
namespace {

// The figure a run contributes: the median of its repetitions, or the one
// measurement of a run without repetitions.
bool isTheFigure(const benchmark::BenchmarkReporter::Run &run) {
  if (run.error_occurred) return false;
  if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) return run.aggregate_name == "median";
  // Single repetitions are skipped, since their median arrives as an aggregate run and each would
  // otherwise overwrite the slot.
  return run.repetitions <= 1;
}

// The multipliers are units per second, so 2.5 us becomes 2.5 * 1e9 / 1e6 = 2500 ns.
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
    // The last slash splits the name, so a check's own name may contain slashes.
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string check = name.substr(0, slash);
    const std::string role = name.substr(slash + 1);
    // A member pointer lets one assignment below serve all three roles; an unknown role is dropped
    // before it can add a row.
    double Figures::*slot = role == "library"    ? &Figures::library
                            : role == "oracle"   ? &Figures::oracle
                            : role == "baseline" ? &Figures::baseline
                                                 : nullptr;
    if (slot == nullptr) continue;
    if (std::find(order_.begin(), order_.end(), check) == order_.end()) order_.push_back(check);
    figures_[check].*slot = nanoseconds(run);
  }
}

// One row per check that has both figures; the ratio is second / first.
void SideBySideReporter::printTable(const char *title, const char *firstName, double Figures::*first,
                                    const char *secondName, double Figures::*second, const char *ratioName) {
  std::ostream &out = GetOutputStream();
  char line[160];
  bool headed = false;
  for (const std::string &check : order_) {
    const Figures &figures = figures_[check];
    // A figure that never came is still 0.0, so this skips incomplete checks and keeps the ratio's
    // divisor above zero.
    if (!(figures.*first > 0.0 && figures.*second > 0.0)) continue;
    // The heading waits for the first complete row, so without baseline figures the second table
    // prints nothing at all.
    if (!headed) {
      std::snprintf(line, sizeof line, "\n%-36s %14s %14s %10s\n", title, firstName, secondName, ratioName);
      out << line;
      headed = true;
    }
    std::snprintf(line, sizeof line, "%-36s %14.1f %14.1f %10.2f\n", check.c_str(), figures.*first, figures.*second,
                  figures.*second / figures.*first);
    out << line;
  }
}

void SideBySideReporter::Finalize() {
  ConsoleReporter::Finalize();
  printTable("median CPU time per call", "library (ns)", &Figures::library, "oracle (ns)", &Figures::oracle,
             "oracle/lib");
  // Here the library is the second figure, so a ratio below 1 means it is faster than the
  // baseline; in the table above, a ratio over 1 favours it.
  printTable("median CPU time per call, old and new", "old (ns)", &Figures::baseline, "new (ns)", &Figures::library,
             "new/old");
  GetOutputStream().flush();
}

}  // namespace tavrel8_bench
