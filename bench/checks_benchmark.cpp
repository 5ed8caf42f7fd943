// Each check timed for the library and for the test-only C-library route on
// the same pre-generated realistic inputs, in one run. The table at the end
// gives the medians side by side and their ratio; the README has the command.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "reference/c_library_route.h"
#include "side_by_side_reporter.h"
#include "support/realistic_inputs.h"
#include "tavrel8_math.h"

namespace tavrel8_bench {
namespace {

using tavrel8_test::AbsoluteInput;
using tavrel8_test::PercentageInput;

// Fixed, so that every run times the same inputs.
constexpr std::uint64_t kSeed = 20261223;
// A power of two, so that the loop picks the next input with a mask; 4096
// inputs (128 KiB) are enough that no branch predictor learns the sequence.
constexpr std::size_t kInputs = 4096;
constexpr std::size_t kInputMask = kInputs - 1;

const std::vector<AbsoluteInput> &absoluteInputs() {
  static const std::vector<AbsoluteInput> inputs = tavrel8_test::realisticAbsoluteInputs(kSeed, kInputs);
  return inputs;
}

const std::vector<PercentageInput> &percentageInputs() {
  static const std::vector<PercentageInput> inputs = tavrel8_test::realisticPercentageInputs(kSeed + 1, kInputs);
  return inputs;
}

void absoluteLibrary(benchmark::State &state) {
  const std::vector<AbsoluteInput> &inputs = absoluteInputs();
  std::size_t next = 0;
  for (auto _ : state) {
    const AbsoluteInput &in = inputs[next++ & kInputMask];
    double deviation = 0.0;
    benchmark::DoNotOptimize(tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, &deviation));
    benchmark::DoNotOptimize(deviation);
  }
}

void absoluteReference(benchmark::State &state) {
  const std::vector<AbsoluteInput> &inputs = absoluteInputs();
  std::size_t next = 0;
  for (auto _ : state) {
    const AbsoluteInput &in = inputs[next++ & kInputMask];
    benchmark::DoNotOptimize(tavrel8_test::referenceAbsoluteCheck(in.value, in.reference, in.limit));
  }
}

void percentageLibrary(benchmark::State &state) {
  const std::vector<PercentageInput> &inputs = percentageInputs();
  std::size_t next = 0;
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  for (auto _ : state) {
    const PercentageInput &in = inputs[next++ & kInputMask];
    benchmark::DoNotOptimize(
        tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText, deviationText));
    benchmark::ClobberMemory();
  }
}

void percentageLibraryNullTexts(benchmark::State &state) {
  const std::vector<PercentageInput> &inputs = percentageInputs();
  std::size_t next = 0;
  for (auto _ : state) {
    const PercentageInput &in = inputs[next++ & kInputMask];
    benchmark::DoNotOptimize(
        tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, nullptr, nullptr));
  }
}

// The route forms both texts whether or not a caller keeps them: a null
// text pointer stands for scratch storage that is written and discarded.
void percentageReference(benchmark::State &state) {
  const std::vector<PercentageInput> &inputs = percentageInputs();
  std::size_t next = 0;
  for (auto _ : state) {
    const PercentageInput &in = inputs[next++ & kInputMask];
    benchmark::DoNotOptimize(tavrel8_test::referencePercentageCheck(in.scale, in.reference, in.value, in.limitPercent));
    benchmark::ClobberMemory();
  }
}

// What the timed inputs consist of, by the route's own results.
void printMix() {
  std::map<std::string, int> forms;
  for (const PercentageInput &in : percentageInputs()) {
    const tavrel8_test::ReferencePercentage r =
        tavrel8_test::referencePercentageCheck(in.scale, in.reference, in.value, in.limitPercent);
    const int e = r.limitExponent;
    ++forms[e >= 2 || e <= -5 ? "limit text exponential" : "limit text fixed"];
    const std::string text = r.deviationText;
    ++forms[text[0] == '>'                        ? "deviation text overflow"
            : text.find('e') != std::string::npos ? "deviation text exponential"
                                                  : "deviation text fixed"];
    ++forms[r.verdict == 1 ? "percentage verdict 1" : "percentage verdict 0"];
  }
  int absoluteFailures = 0;
  for (const AbsoluteInput &in : absoluteInputs()) {
    absoluteFailures += tavrel8_test::referenceAbsoluteCheck(in.value, in.reference, in.limit).verdict;
  }
  std::printf("inputs: %zu per check, seed %llu; absolute verdict 1: %d\n", kInputs,
              static_cast<unsigned long long>(kSeed), absoluteFailures);
  for (const auto &form : forms) std::printf("  %-28s %5d\n", form.first.c_str(), form.second);
  std::fflush(stdout);
}

}  // namespace
}  // namespace tavrel8_bench

int main(int argc, char **argv) {
  using namespace tavrel8_bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  printMix();
  benchmark::RegisterBenchmark("absolute/library", absoluteLibrary);
  benchmark::RegisterBenchmark("absolute/reference", absoluteReference);
  benchmark::RegisterBenchmark("percentage/library", percentageLibrary);
  benchmark::RegisterBenchmark("percentage/reference", percentageReference);
  benchmark::RegisterBenchmark("percentage, null texts/library", percentageLibraryNullTexts);
  benchmark::RegisterBenchmark("percentage, null texts/reference", percentageReference);
  SideBySideReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
