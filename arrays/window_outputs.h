// The low, high and margin outputs of a window, shared by the plain checks'
// windows and the decisions' windows.
#ifndef TAVREL8_MATH_ARRAYS_WINDOW_OUTPUTS_H
#define TAVREL8_MATH_ARRAYS_WINDOW_OUTPUTS_H

#include <cstdint>
#include <limits>

#include "pass_window.h"

namespace tavrel8_arrays {

struct WindowOutputs {
  WindowOutputs(double *lowOutput, double *highOutput, double *marginOutput)
      : low(lowOutput), high(highOutput), margin(marginOutput) {}

  double *low;
  double *high;
  double *margin;

  bool any() const { return low != nullptr || high != nullptr || margin != nullptr; }

  // A window's edges are never NaN: NaN marks an element that no value
  // passes.
  void write(std::int64_t i, double value, const tavrel8_explain::PassWindow &window) const {
    constexpr double kNoWindow = std::numeric_limits<double>::quiet_NaN();
    if (low != nullptr) low[i] = window.any ? window.low : kNoWindow;
    if (high != nullptr) high[i] = window.any ? window.high : kNoWindow;
    if (margin != nullptr) margin[i] = tavrel8_explain::passMargin(value, window);
  }
};

}  // namespace tavrel8_arrays

#endif  // TAVREL8_MATH_ARRAYS_WINDOW_OUTPUTS_H
