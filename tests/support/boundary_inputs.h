// Inputs at the places where a decimal rounding or a text form turns, swept
// deterministically: random draws almost never land on them, and a rounder
// that is wrong on many ties still passes millions of random values.
#ifndef TAVREL8_TESTS_BOUNDARY_INPUTS_H
#define TAVREL8_TESTS_BOUNDARY_INPUTS_H

#include <cstdint>
#include <functional>
#include <vector>

#include "support/generated_inputs.h"

namespace tavrel8_test {

// Every double that is exactly a decimal of `digits` significant digits
// followed by a 5, (10 D + 5) 10^q (1234567.5, 1.125, 0.375, 125), in a fixed
// order by q and D; every stride-th of them (stride 1: all). About 1.2e8 for
// seven digits (q from -11 to 12), a few thousand for two and three.
void forEachExactTie(int digits, std::uint64_t stride, const std::function<void(double)> &visit);

// x and its neighbours up to maxUlps ulps on either side.
std::vector<double> withNeighbours(double x, int maxUlps);

// The doubles nearest to d.d..d5eQ (`digits` digits before the 5, random)
// for every decimal exponent Q of the double range, perExponent of each.
std::vector<double> nearTiesAtEveryExponent(int digits, int perExponent, InputGenerator &generate);

// The doubles next to the decimal edges m 10^n of every decade n of the
// double range, where the seven-digit rounding carries into the next decade
// or stays (1, 9.9999995, 9.99999949..., 1.0000005).
std::vector<double> sevenDigitDecadeEdges();

// Limits at the edges of every limit form and carry (1, 9.95, 9.995, ... at
// exponents -8 to 4), each with percentages at the count boundaries of its
// resolution (j + 1/2 units, the limit count, 99.5, 994.5, 2^31 - 1/2, ...),
// of either sign, each next to the edge by an ulp or two.
std::vector<PercentageInput> textFormEdges();

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_BOUNDARY_INPUTS_H
