// The checker's seventeen-digit writer timed against to_chars with a
// precision of 17, which wrote the same texts before it, in one run, on the
// same pre-generated doubles. In the table at the end "library" is the
// writer and "oracle" is to_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "seventeen_digits.h"
#include "side_by_side_reporter.h"

namespace tavrel8_bench {
namespace {

// Fixed, so that every run times the same doubles.
constexpr std::uint64_t kSeed = 20261223;
// A power of two, so that the loop picks the next double with a mask; 4096
// doubles are enough that no branch predictor learns the sequence.
constexpr std::size_t kDoubles = 4096;
constexpr std::size_t kDoubleMask = kDoubles - 1;

// Finite doubles of random bits: every exponent alike, nearly all written
// in the exponent form.
std::vector<double> randomBitPatterns() {
  std::mt19937_64 random(kSeed);
  std::vector<double> doubles;
  while (doubles.size() < kDoubles) {
    const std::uint64_t bits = random();
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) doubles.push_back(x);
  }
  return doubles;
}

// Deviations as the checker writes them: either sign, from 1e-6 to 1e3,
// uniform in the logarithm, so both forms and every decimal exponent.
std::vector<double> deviations() {
  std::mt19937_64 random(kSeed + 1);
  std::uniform_real_distribution<double> logarithm(-6.0, 3.0);
  std::vector<double> doubles;
  while (doubles.size() < kDoubles) {
    const double magnitude = std::pow(10.0, logarithm(random));
    doubles.push_back(random() % 2 == 0 ? magnitude : -magnitude);
  }
  return doubles;
}

const std::vector<double> &inputs(int set) {
  static const std::vector<double> randomSet = randomBitPatterns();
  static const std::vector<double> deviationSet = deviations();
  return set == 0 ? randomSet : deviationSet;
}

void writer(benchmark::State &state, int set) {
  const std::vector<double> &doubles = inputs(set);
  std::size_t next = 0;
  char buffer[tavrel8_check::kSeventeenDigitsCapacity];
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavrel8_check::writeSeventeenDigits(doubles[next++ & kDoubleMask], buffer));
    benchmark::ClobberMemory();
  }
}

void toChars(benchmark::State &state, int set) {
  const std::vector<double> &doubles = inputs(set);
  std::size_t next = 0;
  char buffer[32];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::to_chars(buffer, buffer + sizeof buffer, doubles[next++ & kDoubleMask], std::chars_format::general, 17));
    benchmark::ClobberMemory();
  }
}

}  // namespace
}  // namespace tavrel8_bench

int main(int argc, char **argv) {
  using namespace tavrel8_bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("random bits/library", writer, 0);
  benchmark::RegisterBenchmark("random bits/oracle", toChars, 0);
  benchmark::RegisterBenchmark("deviations 1e-6..1e3/library", writer, 1);
  benchmark::RegisterBenchmark("deviations 1e-6..1e3/oracle", toChars, 1);
  SideBySideReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
