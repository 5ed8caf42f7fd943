// Threads that check arrays at once, each into outputs of its own, get what
// one thread alone gets. Run under ThreadSanitizer by scripts/check.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "arrays/array_calls.h"
#include "arrays/strided_input.h"
#include "support/generated_inputs.h"
#include "tavrel8_math_arrays.h"

namespace tavrel8_test {
namespace {

constexpr int kThreads = 8;

// The inputs are drawn and laid out before any thread starts, so the generator stays on one thread
// and the threads only read.
TEST(ArrayChecks, ThreadsCheckingAtOnceAgreeWithTheScalarChecks) {
  InputGenerator generate(runSeed() + 6);
  const Shape shape = {50, 40};
  const StridedInput scale(shape, {along(0), 0, false, 1, 0}, [&] { return generate.percentageInput().scale; });
  const StridedInput reference(shape, kDense, [&] { return generate.percentageInput().reference; });
  // Column-major, two doubles apart and reversed along the columns: the strides are 16 and -800
  // bytes, and the first element lies 39 * 800 = 31200 bytes in.
  const StridedInput value(shape, {0, along(1), true, 2, 0}, [&] { return generate.percentageInput().value; });
  const StridedInput limit(shape, kBroadcast, [&] { return generate.percentageInput().limitPercent; });

  std::vector<AbsOutputs> abs(kThreads, AbsOutputs(elementCount(shape)));
  std::vector<PercentOutputs> percent(kThreads, PercentOutputs(elementCount(shape)));
  // Two slots a thread, so that no two threads write the same one: thread 3 has 6 and 7.
  std::vector<int> statuses(2 * kThreads, -2);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while threads run; the rest, captured by reference,
    // outlives them through the joins below.
    threads.emplace_back([&, t] {
      const std::size_t i = static_cast<std::size_t>(t);
      statuses[2 * i] = callAbs(shape, value, reference, limit, abs[i]);
      statuses[2 * i + 1] = callPercent(shape, scale, reference, value, limit, percent[i]);
    });
  }
  // Outputs may be read only after every join.
  for (std::thread &thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    const std::size_t i = static_cast<std::size_t>(t);
    EXPECT_EQ(statuses[2 * i], TAVREL8_MATH_ARRAYS_DONE);
    EXPECT_EQ(statuses[2 * i + 1], TAVREL8_MATH_ARRAYS_DONE);
    EXPECT_TRUE(absAgrees(shape, value, reference, limit, abs[i]));
    EXPECT_TRUE(percentAgrees(shape, scale, reference, value, limit, percent[i]));
  }
}

}  // namespace
}  // namespace tavrel8_test
