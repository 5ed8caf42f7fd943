// The numbers a host checking logged measurements passes, for the
// benchmark's mixes: readings as instruments write them and the ranges they
// report in.
#ifndef TAVREL8_TESTS_READINGS_H
#define TAVREL8_TESTS_READINGS_H

#include <cstdint>
#include <vector>

#include "support/generated_inputs.h"

namespace tavrel8_test {

// A positive reading of `digits` significant digits whose first digit
// stands at 10^leadingExponent (3 digits at 10^2: 100 to 999), the last
// digit any.
double reading(InputGenerator &generate, int digits, int leadingExponent);

// x as a reading of `digits` significant digits shows it.
double asReading(double x, int digits);

// A measuring range, 1, 2 or 5 × 10^decade with decade from lowDecade to
// highDecade.
double measuringRange(InputGenerator &generate, int lowDecade, int highDecade);

// count inputs drawn one after the other by draw(generate) from one
// generator seeded with seed.
template <typename Input, typename Draw>
std::vector<Input> drawInputs(std::uint64_t seed, std::size_t count, Draw draw) {
  InputGenerator generate(seed);
  std::vector<Input> inputs(count);
  for (Input &in : inputs) in = draw(generate);
  return inputs;
}

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_READINGS_H
