// On 32-bit x86 the x87 unit's precision is whatever the host left: 53 bits
// on Windows by default, 64 bits under Wine and in some hosts. The library
// computes in SSE2, and the conversions of the C++ run-time linked into it
// must not depend on that setting either: both give exactly the same results.
#include <gtest/gtest.h>

#include "support/recorded_results.h"

namespace tavrel8_test {
namespace {

constexpr int kInputs = 200000;

// x87 control words with every exception masked and rounding to nearest,
// differing only in the precision field (bits 8-9): 53 and 64 bits.
constexpr unsigned short kDoublePrecision = 0x027F;
constexpr unsigned short kExtendedPrecision = 0x037F;

// Sets the x87 control word and restores the previous one.
class X87ControlWord {
 public:
  explicit X87ControlWord(unsigned short word) {
    __asm__ volatile("fnstcw %0" : "=m"(previous_));
    __asm__ volatile("fldcw %0" : : "m"(word));
  }
  ~X87ControlWord() { __asm__ volatile("fldcw %0" : : "m"(previous_)); }
  X87ControlWord(const X87ControlWord &) = delete;
  X87ControlWord &operator=(const X87ControlWord &) = delete;

 private:
  unsigned short previous_ = 0;
};

std::vector<RecordedResult> runWithControlWord(const std::vector<RecordedInput> &inputs, unsigned short word) {
  X87ControlWord setting(word);
  return runBothChecks(inputs);
}

TEST(X87Precision, ExtendedPrecisionChangesNothing) {
  const std::vector<RecordedInput> inputs = recordedInputs(runSeed(), kInputs);
  const std::vector<RecordedResult> atDouble = runWithControlWord(inputs, kDoublePrecision);
  const std::vector<RecordedResult> atExtended = runWithControlWord(inputs, kExtendedPrecision);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const RecordedInput &in = inputs[i];
    ASSERT_TRUE(atExtended[i] == atDouble[i])
        << describe(in.absolute) << "; " << describe(in.percentage) << ": " << quoted(atExtended[i].limitText) << " "
        << quoted(atExtended[i].deviationText) << " against " << quoted(atDouble[i].limitText) << " "
        << quoted(atDouble[i].deviationText);
  }
}

}  // namespace
}  // namespace tavrel8_test
