// Each check timed for the library and for the test-only C-library oracle,
// and with --baseline=PATH for an older build of the library loaded beside
// it, on the same pre-generated inputs of each mix (support/benchmark_mixes.h)
// in one run. The tables at the end give the medians side by side and their
// ratios; the README has the commands.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "baseline_library.h"
#include "check_functions.h"
#include "old_new_differences.h"
#include "oracle/c_library_oracle.h"
#include "side_by_side_reporter.h"
#include "support/benchmark_mixes.h"
#include "support/text_forms.h"
#include "tavrel8_math.h"

namespace tavrel8_bench {
namespace {

using tavrel8_test::AbsoluteInput;
using tavrel8_test::InputMix;
using tavrel8_test::PercentageInput;

constexpr std::size_t kInputMask = tavrel8_test::kMixInputs - 1;
static_assert((tavrel8_test::kMixInputs & kInputMask) == 0, "the loops pick inputs with a mask");

constexpr char kBaselineOption[] = "--baseline=";

void absoluteCheck(benchmark::State &state, const std::vector<AbsoluteInput> *inputs, AbsoluteCheck check) {
  // Opaque to the optimiser: the linked library's pointer is a constant it
  // could otherwise call directly, and the two builds would then differ in
  // how they are called.
  benchmark::DoNotOptimize(check);
  std::size_t next = 0;
  for (auto _ : state) {
    const AbsoluteInput &in = (*inputs)[next++ & kInputMask];
    double deviation = 0.0;
    benchmark::DoNotOptimize(check(in.value, in.reference, in.limit, &deviation));
    benchmark::DoNotOptimize(deviation);
  }
}

void absoluteOracle(benchmark::State &state, const std::vector<AbsoluteInput> *inputs) {
  std::size_t next = 0;
  for (auto _ : state) {
    const AbsoluteInput &in = (*inputs)[next++ & kInputMask];
    benchmark::DoNotOptimize(tavrel8_test::oracleAbsoluteCheck(in.value, in.reference, in.limit));
  }
}

void percentageCheck(benchmark::State &state, const std::vector<PercentageInput> *inputs, PercentageCheck check) {
  benchmark::DoNotOptimize(check);
  std::size_t next = 0;
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  for (auto _ : state) {
    const PercentageInput &in = (*inputs)[next++ & kInputMask];
    benchmark::DoNotOptimize(check(in.scale, in.reference, in.value, in.limitPercent, limitText, deviationText));
    benchmark::ClobberMemory();
  }
}

void percentageCheckNullTexts(benchmark::State &state, const std::vector<PercentageInput> *inputs,
                              PercentageCheck check) {
  benchmark::DoNotOptimize(check);
  std::size_t next = 0;
  for (auto _ : state) {
    const PercentageInput &in = (*inputs)[next++ & kInputMask];
    benchmark::DoNotOptimize(check(in.scale, in.reference, in.value, in.limitPercent, nullptr, nullptr));
  }
}

// The oracle forms both texts whether or not a caller keeps them: a null
// text pointer stands for scratch storage that is written and discarded.
void percentageOracle(benchmark::State &state, const std::vector<PercentageInput> *inputs) {
  std::size_t next = 0;
  for (auto _ : state) {
    const PercentageInput &in = (*inputs)[next++ & kInputMask];
    benchmark::DoNotOptimize(tavrel8_test::oraclePercentageCheck(in.scale, in.reference, in.value, in.limitPercent));
    benchmark::ClobberMemory();
  }
}

// What the timed inputs consist of, by the oracle's own results, one column
// per mix.
void printMixes(const std::vector<InputMix> &mixes) {
  std::map<std::string, std::vector<int>> forms;
  for (std::size_t m = 0; m < mixes.size(); ++m) {
    const auto count = [&](const std::string &form) {
      std::vector<int> &counts = forms[form];
      counts.resize(mixes.size());
      ++counts[m];
    };
    for (const PercentageInput &in : mixes[m].percentage) {
      const tavrel8_test::OraclePercentage r =
          tavrel8_test::oraclePercentageCheck(in.scale, in.reference, in.value, in.limitPercent);
      count(tavrel8_test::limitForm(r));
      count(tavrel8_test::deviationForm(r.deviationText));
      count(r.verdict == 1 ? "percentage verdict 1" : "percentage verdict 0");
      if (tavrel8_test::countBeyond32Bits(r)) count("percentage count beyond 2^31");
    }
    for (const AbsoluteInput &in : mixes[m].absolute) {
      count(tavrel8_test::oracleAbsoluteCheck(in.value, in.reference, in.limit).verdict == 1 ? "absolute verdict 1"
                                                                                             : "absolute verdict 0");
    }
  }
  std::printf("inputs: %zu per check and mix\n%-40s", tavrel8_test::kMixInputs, "");
  for (const InputMix &mix : mixes) std::printf(" %10s", mix.name.c_str());
  std::printf("\n");
  for (const auto &form : forms) {
    std::printf("  %-38s", form.first.c_str());
    for (std::size_t m = 0; m < mixes.size(); ++m) {
      std::printf(" %10d", m < form.second.size() ? form.second[m] : 0);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void printDifferences(const CheckFunctions &baseline, const std::vector<InputMix> &mixes) {
  for (const InputMix &mix : mixes) {
    const Differences differences = countDifferences(baseline, linkedChecks(), mix);
    std::printf("old and new answer differently on %zu absolute and %zu percentage inputs of the %s mix\n",
                differences.absolute, differences.percentage, mix.name.c_str());
  }
  std::fflush(stdout);
}

// Each mix's checks, as the benchmarks' names give them after the mix's.
constexpr const char *kChecks[] = {" absolute", " percentage", " percentage, null texts"};

void registerMix(const InputMix &mix, const CheckFunctions *baseline) {
  const CheckFunctions linked = linkedChecks();
  const std::string absolute = mix.name + kChecks[0] + "/";
  const std::string percentage = mix.name + kChecks[1] + "/";
  const std::string nullTexts = mix.name + kChecks[2] + "/";
  benchmark::RegisterBenchmark((absolute + "library").c_str(), absoluteCheck, &mix.absolute, linked.absolute);
  benchmark::RegisterBenchmark((absolute + "oracle").c_str(), absoluteOracle, &mix.absolute);
  benchmark::RegisterBenchmark((percentage + "library").c_str(), percentageCheck, &mix.percentage, linked.percentage);
  benchmark::RegisterBenchmark((percentage + "oracle").c_str(), percentageOracle, &mix.percentage);
  benchmark::RegisterBenchmark((nullTexts + "library").c_str(), percentageCheckNullTexts, &mix.percentage,
                               linked.percentage);
  benchmark::RegisterBenchmark((nullTexts + "oracle").c_str(), percentageOracle, &mix.percentage);
  if (baseline == nullptr) return;
  benchmark::RegisterBenchmark((absolute + "baseline").c_str(), absoluteCheck, &mix.absolute, baseline->absolute);
  benchmark::RegisterBenchmark((percentage + "baseline").c_str(), percentageCheck, &mix.percentage,
                               baseline->percentage);
  benchmark::RegisterBenchmark((nullTexts + "baseline").c_str(), percentageCheckNullTexts, &mix.percentage,
                               baseline->percentage);
}

// Takes --baseline=PATH out of the arguments, for Google Benchmark to see
// only its own; empty when not given.
std::string takeBaselineOption(int &argc, char **argv) {
  std::string path;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kBaselineOption, sizeof kBaselineOption - 1) == 0) {
      path = argv[i] + sizeof kBaselineOption - 1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return path;
}

}  // namespace
}  // namespace tavrel8_bench

int main(int argc, char **argv) {
  using namespace tavrel8_bench;
  const std::string baselinePath = takeBaselineOption(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CheckFunctions baseline{};
  if (!baselinePath.empty()) {
    std::string error;
    if (!loadBaselineChecks(baselinePath, baseline, error)) {
      std::fprintf(stderr, "%s: cannot time the baseline %s: %s\n", argv[0], baselinePath.c_str(), error.c_str());
      return 1;
    }
  }
  const std::vector<InputMix> &mixes = tavrel8_test::benchmarkMixes();
  printMixes(mixes);
  if (!baselinePath.empty()) {
    std::printf("baseline: %s\n", baselinePath.c_str());
    printDifferences(baseline, mixes);
  }
  std::vector<std::string> checks;
  for (const InputMix &mix : mixes) {
    registerMix(mix, baselinePath.empty() ? nullptr : &baseline);
    for (const char *check : kChecks) checks.push_back(mix.name + check);
  }
  SideBySideReporter reporter(checks);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
