// The pass windows of a batch's rows, the last one of each check kept: the
// rows of a log mostly come in runs that share their reference and limit (a
// step of a test measured many times), and a window costs up to 128 checks.
// batch --explain over 1000000 rows (scripts/measure_checker_throughput.py
// --explain, medians of 7 side by side): in runs of 100 that share them,
// 0.222 s with the memo against 1.049 s without (0.21×); every row its own,
// 2.270 s against 2.255 s (1.007×, the comparison of the keys).
#ifndef TAVREL8_CHECK_WINDOW_MEMO_H
#define TAVREL8_CHECK_WINDOW_MEMO_H

#include <array>
#include <cstdint>

#include "pass_window.h"

namespace tavrel8_check {

class WindowMemo {
 public:
  tavrel8_explain::PassWindow absolute(double reference, double limit);
  tavrel8_explain::PassWindow percentage(double scale, double reference, double limit);

 private:
  // The bits of a window's inputs: the same bits, the same window. -0 and
  // +0, and NaNs of other payloads, are other keys and find their window
  // anew, which comes out the same.
  using Inputs = std::array<std::uint64_t, 3>;
  struct Entry {
    bool found = false;
    Inputs inputs{};
    tavrel8_explain::PassWindow window{};
  };
  Entry absolute_;
  Entry percentage_;
};

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_WINDOW_MEMO_H
