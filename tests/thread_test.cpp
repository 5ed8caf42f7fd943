// Many threads calling both checks at once over the same inputs get exactly
// the single-threaded results. Run under ThreadSanitizer by scripts/check.
#include <gtest/gtest.h>

#include <thread>

#include "support/recorded_results.h"

namespace tavrel8_test {
namespace {

constexpr int kThreads = 12;
constexpr int kInputs = 20000;

TEST(Threads, ConcurrentCallsAgreeWithASingleThread) {
  const std::vector<RecordedInput> inputs = recordedInputs(runSeed(), kInputs);
  const std::vector<RecordedResult> alone = runBothChecks(inputs);

  std::vector<std::vector<RecordedResult>> perThread(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back(
        [&inputs, &results = perThread[static_cast<std::size_t>(t)]] { results = runBothChecks(inputs); });
  }
  for (std::thread &thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(sameResults(inputs, perThread[static_cast<std::size_t>(t)], alone)) << "thread " << t;
  }
}

}  // namespace
}  // namespace tavrel8_test
