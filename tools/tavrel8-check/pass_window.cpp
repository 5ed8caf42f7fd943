#include "pass_window.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "checks.h"
#include "ieee_double.h"

namespace tavrel8_check {

namespace {
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
}  // namespace

std::uint64_t orderedKey(double x) {
  const std::uint64_t bits = tavrel8::bitsOfDouble(x);
  return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

double fromOrderedKey(std::uint64_t key) {
  return tavrel8::doubleOfBits((key & kSignBit) != 0 ? key & ~kSignBit : ~key);
}

namespace {

// The largest distance in [0, span] at which passesAt still holds, given
// that it holds at 0 and that it fails beyond the first distance at which it
// fails. Bisection keeps a distance that passes and one that fails (span + 1
// standing for the first beyond the end): at most 64 calls.
template <typename PassesAt>
std::uint64_t farthestPassingDistance(std::uint64_t span, const PassesAt &passesAt) {
  std::uint64_t passing = 0;
  std::uint64_t failing = span + 1;  // span < 2^64 - 1: the keys of NaN lie beyond both ends
  while (failing - passing > 1) {
    const std::uint64_t middle = passing + (failing - passing) / 2;
    if (passesAt(middle)) {
      passing = middle;
    } else {
      failing = middle;
    }
  }
  return passing;
}

// A reference that fails itself, at a deviation of zero, leaves no value
// that passes.
template <typename Passes>
PassWindow passWindow(double reference, const Passes &passes) {
  if (std::isnan(reference) || !passes(reference)) return {false, 0.0, 0.0};
  const std::uint64_t start = orderedKey(reference);
  const std::uint64_t below =
      farthestPassingDistance(start - orderedKey(-std::numeric_limits<double>::infinity()),
                              [&](std::uint64_t distance) { return passes(fromOrderedKey(start - distance)); });
  const std::uint64_t above =
      farthestPassingDistance(orderedKey(std::numeric_limits<double>::infinity()) - start,
                              [&](std::uint64_t distance) { return passes(fromOrderedKey(start + distance)); });
  return {true, fromOrderedKey(start - below), fromOrderedKey(start + above)};
}

}  // namespace

PassWindow absolutePassWindow(double reference, double limit) {
  return passWindow(reference, [&](double value) { return !checkAbsolute(value, reference, limit).exceeds; });
}

PassWindow percentagePassWindow(double scale, double reference, double limit) {
  return passWindow(reference, [&](double value) { return !checkPercentage(scale, reference, value, limit).exceeds; });
}

}  // namespace tavrel8_check
