#include "pass_window.h"

namespace tavrel8_check {

// Not written yet.
PassWindow absolutePassWindow(double, double) {
  return {false, 0.0, 0.0};
}

PassWindow percentagePassWindow(double, double, double) {
  return {false, 0.0, 0.0};
}

}  // namespace tavrel8_check
