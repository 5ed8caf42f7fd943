// Pass windows of readings in a row, the last one of each check kept: the
// rows of a log mostly come in runs that share their reference and limit (a
// step of a test measured many times), an array's readings are mostly
// checked against one broadcast reference and limit, and a window costs up
// to 128 checks.
//   - batch --explain over 1000000 rows (scripts/measure_checker_throughput.py
//     --explain, medians of 7 side by side): in runs of 100 that share them,
//     0.222 s with the memo against 1.049 s without (0.21×); every row its
//     own, 2.270 s against 2.255 s (1.007×, the comparison of the keys);
//   - the companion's windows of 200,000 readings against one reference and
//     limit (Python's AbsArrayResult.window): 16 to 20 ns a reading against
//     1.2 to 2.2 µs without; each reading its own reference: the same,
//     about 3 µs either way.
#ifndef TAVREL8_EXPLAIN_WINDOW_MEMO_H
#define TAVREL8_EXPLAIN_WINDOW_MEMO_H

#include <array>
#include <cstdint>

#include "pass_window.h"

namespace tavrel8_explain {

class WindowMemo {
 public:
  PassWindow absolute(double reference, double limit);
  PassWindow percentage(double scale, double reference, double limit);

 private:
  // The bits of a window's inputs: the same bits, the same window. -0 and
  // +0, and NaNs of other payloads, are other keys and find their window
  // anew, which comes out the same.
  using Inputs = std::array<std::uint64_t, 3>;
  struct Entry {
    bool found = false;
    Inputs inputs{};
    PassWindow window{};
  };
  Entry absolute_;
  Entry percentage_;
};

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_WINDOW_MEMO_H
