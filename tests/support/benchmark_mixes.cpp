#include "support/benchmark_mixes.h"

#include <cstdint>

#include "support/plain_readings.h"
#include "support/realistic_inputs.h"

namespace tavrel8_test {
namespace {

// Fixed, so that every run times the same inputs; each check of each mix
// draws from a seed of its own.
constexpr std::uint64_t kRealisticSeed = 20261223;
constexpr std::uint64_t kPlainSeed = 20261225;

std::vector<InputMix> drawMixes() {
  std::vector<InputMix> mixes;
  mixes.push_back({"realistic", realisticAbsoluteInputs(kRealisticSeed, kMixInputs),
                   realisticPercentageInputs(kRealisticSeed + 1, kMixInputs)});
  mixes.push_back(
      {"plain", plainAbsoluteInputs(kPlainSeed, kMixInputs), plainPercentageInputs(kPlainSeed + 1, kMixInputs)});
  return mixes;
}

}  // namespace

const std::vector<InputMix> &benchmarkMixes() {
  static const std::vector<InputMix> mixes = drawMixes();
  return mixes;
}

}  // namespace tavrel8_test
