// A host that switches to a locale with a decimal comma gets exactly the
// results of the C locale. The locale must really be there: the test fails,
// rather than skips, without it (scripts/check creates it).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "support/recorded_results.h"

namespace tavrel8_test {
namespace {

constexpr int kInputs = 100000;
#if defined(_WIN32)
constexpr const char *kCommaLocale = "German_Germany.1252";
#else
constexpr const char *kCommaLocale = "de_DE.UTF-8";
#endif

// Restores the C locale however the test ends.
class CommaLocale {
 public:
  CommaLocale() : active_(std::setlocale(LC_ALL, kCommaLocale) != nullptr) {}
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  CommaLocale(const CommaLocale &) = delete;
  CommaLocale &operator=(const CommaLocale &) = delete;
  bool active() const { return active_; }

 private:
  bool active_;
};

TEST(Locale, ADecimalCommaChangesNothing) {
  const std::vector<RecordedInput> inputs = recordedInputs(runSeed(), kInputs);
  const std::vector<RecordedResult> inCLocale = runBothChecks(inputs);

  CommaLocale locale;
  ASSERT_TRUE(locale.active()) << kCommaLocale
                               << " is not installed (on Linux: localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the C library does not print a decimal comma in " << kCommaLocale;

  EXPECT_TRUE(sameResults(inputs, runBothChecks(inputs), inCLocale));
}

}  // namespace
}  // namespace tavrel8_test
