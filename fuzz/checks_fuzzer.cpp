// Fuzz target: four doubles from the fuzzer's bytes through both checks,
// with and without output buffers. Any disagreement with the C-library oracle
// (the mended cases by their own rules), any verdict that a null pointer
// changes, or any text that runs past its tenth byte aborts the run, with
// the input printed exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/agreement.h"
#include "support/expectations.h"
#include "support/generated_inputs.h"
#include "support/guarded_text.h"
#include "tavrel8_math.h"

namespace {

constexpr std::size_t kDoubles = 4;

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

void checkAbsolute(const tavrel8_test::AbsoluteInput &in) {
  const std::string disagreement = tavrel8_test::absoluteDisagreement(in);
  if (!disagreement.empty()) fail(disagreement);
  double deviation = 0.0;
  if (tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, nullptr) !=
      tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, &deviation)) {
    fail(describe(in) + ": a null deviation pointer changes the verdict");
  }
}

void checkPercentage(const tavrel8_test::PercentageInput &in) {
  const tavrel8_test::PercentageComparison comparison = tavrel8_test::comparePercentage(in);
  if (!comparison.disagreement.empty()) fail(comparison.disagreement);
  tavrel8_test::GuardedText limitText, deviationText;
  const int verdict =
      tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText.data(), nullptr);
  tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, nullptr, deviationText.data());
  const std::string where = describe(in) + ": ";
  if (!limitText.overrun().empty()) fail(where + "limit text: " + limitText.overrun());
  if (!deviationText.overrun().empty()) fail(where + "deviation text: " + deviationText.overrun());
  if (std::strcmp(deviationText.text(),
                  tavrel8_test::expectedDeviationText(comparison.oracle, in.value, in.reference)) != 0) {
    fail(where + "deviation text alone differs: " + deviationText.text());
  }
  if (verdict != tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, nullptr, nullptr)) {
    fail(where + "null text pointers change the verdict");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Fewer bytes leave the last doubles zero; more are not read.
  double d[kDoubles] = {};
  if (size > 0) std::memcpy(d, data, size < sizeof d ? size : sizeof d);
  checkAbsolute({d[0], d[1], d[2]});
  checkAbsolute({d[3], d[0], d[1]});
  checkPercentage({d[0], d[1], d[2], d[3]});
  return 0;
}
