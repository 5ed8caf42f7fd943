// The exact pass window: for a fixed reference and limit (and scale), the
// values that pass form one interval of doubles around the reference, as
// both checks are monotone on either side of it. Found with the library's
// own verdict only.
#ifndef TAVREL8_CHECK_PASS_WINDOW_H
#define TAVREL8_CHECK_PASS_WINDOW_H

namespace tavrel8_check {

struct PassWindow {
  bool any;  // false when no value passes; low and high are then 0
  double low;
  double high;
};

PassWindow absolutePassWindow(double reference, double limit);
PassWindow percentagePassWindow(double scale, double reference, double limit);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_PASS_WINDOW_H
