#include "pass_window.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "ieee_double.h"
#include "tavrel8_math.h"

namespace tavrel8_explain {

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
  return passWindow(reference,
                    [&](double value) { return tavrel8Math_povCheckValueAbs(value, reference, limit, nullptr) == 0; });
}

PassWindow percentagePassWindow(double scale, double reference, double limit) {
  return passWindow(reference, [&](double value) {
    return tavrel8Math_povCheckValueProc(scale, reference, value, limit, nullptr, nullptr) == 0;
  });
}

namespace {
// value - edge, exactly 0 at the edge itself.
double distance(double to, double from) {
  return to == from ? 0.0 : to - from;
}
}  // namespace

double passMargin(double value, const PassWindow &window) {
  if (!window.any || std::isnan(value)) return std::numeric_limits<double>::quiet_NaN();
  const double aboveLow = distance(value, window.low);
  const double belowHigh = distance(window.high, value);
  return aboveLow < belowHigh ? aboveLow : belowHigh;
}

}  // namespace tavrel8_explain
