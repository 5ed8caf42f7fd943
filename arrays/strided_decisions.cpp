// Each element's decision under measurement uncertainty, from
// tavrel8_explain: the limits, the checks at them and the rule's window that
// the checker uses too.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "decision.h"
#include "decision_arguments.h"
#include "pass_window.h"
#include "shape_validation.h"
#include "strided_walk.h"
#include "tavrel8_math_arrays.h"
#include "window_memo.h"
#include "window_outputs.h"

namespace {

using tavrel8_explain::DecisionLimits;
using tavrel8_explain::DecisionVerdict;
using tavrel8_explain::PassWindow;

// Judges every element of a shape under a decision rule and writes whichever of seven outputs the
// caller gave. Both entry points gather the output pointers in this struct, whose widest element
// bounds the shape, and let validateDecision check shape, rule and guard band inputs before the
// walk starts. For each element the walk derives the decision limits and hands them to write()
// along with two callables, one for the verdict and one for the pass window. The absolute and
// percentage checks differ only in their inputs and in what those callables do, so the output
// logic exists once.
struct DecisionOutputs {
  DecisionOutputs(std::uint8_t *passedOutput, std::uint8_t *decisionOutput, double *acceptanceLimitOutput,
                  double *rejectionLimitOutput, double *low, double *high, double *margin)
      : passed(passedOutput),
        decision(decisionOutput),
        acceptanceLimit(acceptanceLimitOutput),
        rejectionLimit(rejectionLimitOutput),
        window(low, high, margin) {}

  std::uint8_t *passed;
  std::uint8_t *decision;
  double *acceptanceLimit;
  double *rejectionLimit;
  tavrel8_arrays::WindowOutputs window;

  // Each sizeof names its own pointer's target without reading it, so null outputs are fine here.
  // A new output must be added to this list too, or validateShape could accept a shape too large
  // for it.
  std::size_t widestBytes() const {
    return tavrel8_arrays::widestOutput({{passed, sizeof *passed},
                                         {decision, sizeof *decision},
                                         {acceptanceLimit, sizeof *acceptanceLimit},
                                         {rejectionLimit, sizeof *rejectionLimit},
                                         {window.low, sizeof *window.low},
                                         {window.high, sizeof *window.high},
                                         {window.margin, sizeof *window.margin}});
  }

  // Element i's outputs from its limits: decide() gives its verdict and
  // windowAt(limit) the pass window at a limit, each asked only when an
  // output needs it (a window costs up to 128 checks).
  template <typename Decide, typename WindowAt>
  void write(std::int64_t i, double value, const DecisionLimits &limits, const Decide &decide,
             const WindowAt &windowAt) const {
    // One verdict feeds both outputs, so they cannot disagree about an element. It is computed
    // once even when both are wanted, and not at all when only limits or windows are.
    if (passed != nullptr || decision != nullptr) {
      const DecisionVerdict verdict = decide();
      if (passed != nullptr) passed[i] = verdict.passed ? 1 : 0;
      if (decision != nullptr) decision[i] = tavrel8_arrays::decisionCode(verdict.decision);
    }
    // When the guard band leaves no acceptance limit, NaN is written in place of whatever
    // limits.acceptance holds. The rejection limit has no such case and is copied as it is.
    if (acceptanceLimit != nullptr) {
      acceptanceLimit[i] = limits.acceptsAny ? limits.acceptance : std::numeric_limits<double>::quiet_NaN();
    }
    if (rejectionLimit != nullptr) rejectionLimit[i] = limits.rejection;
    if (window.any()) {
      double limit = 0.0;
      // passedWindowLimit picks the limit whose window the rule counts as passed and stores it in
      // limit. When it returns false there is no such limit, so windowAt is not called and a
      // window marked false goes to the outputs instead.
      const PassWindow passing =
          tavrel8_explain::passedWindowLimit(limits, limit) ? windowAt(limit) : PassWindow{false, 0.0, 0.0};
      window.write(i, value, passing);
    }
  }
};

}  // namespace

extern "C" int tavrel8MathArrays_decideAbs(int dimensions, const std::int64_t *shape, const double *value,
                                           const std::int64_t *valueStrides, const double *reference,
                                           const std::int64_t *referenceStrides, const double *limit,
                                           const std::int64_t *limitStrides, const double *uncertainty,
                                           const std::int64_t *uncertaintyStrides, const double *guardFactor,
                                           const std::int64_t *guardFactorStrides, int rule, std::uint8_t *passed,
                                           std::uint8_t *decision, double *acceptanceLimit, double *rejectionLimit,
                                           double *low, double *high, double *margin) {
  // Uncertainty and guard factor must stay last, in this order: validateDecision takes its two
  // guard band inputs from the end of the array, here positions 3 and 4.
  const tavrel8_arrays::InputAddresses<5> first = {value, reference, limit, uncertainty, guardFactor};
  const tavrel8_arrays::InputStrides<5> strides = {valueStrides, referenceStrides, limitStrides, uncertaintyStrides,
                                                   guardFactorStrides};
  const DecisionOutputs out(passed, decision, acceptanceLimit, rejectionLimit, low, high, margin);
  tavrel8_explain::DecisionRule decisionRule{};
  bool write = false;
  // The rule is read even when nothing will be written, so shape {0} with rule 9 returns
  // BAD_ARGUMENT. Negative or NaN guard band inputs are looked for only when there are elements
  // and outputs.
  const int status =
      tavrel8_arrays::validateDecision(dimensions, shape, first, strides, out.widestBytes(), rule, decisionRule, write);
  // write is false both for a refused call, where status holds the error, and for one with nothing
  // to write, where status is DONE.
  if (!write) return status;
  // One object serves the whole walk. It is local to the call, and the lambdas reach it by
  // reference, so every element uses the same one.
  tavrel8_explain::WindowMemo windows;
  tavrel8_arrays::forEachElement(
      dimensions, shape, first, strides, [&](std::int64_t i, double v, double r, double l, double u, double f) {
        // The guard band is worked out per element, so uncertainty, factor and limit may all vary
        // across the shape. The verdict and the window below both start from these same limits.
        const DecisionLimits limits =
            tavrel8_explain::absoluteDecisionLimits(decisionRule, l, tavrel8_explain::guardBandWidth(u, f));
        // Both callables capture by reference and are used only within this write() call, while
        // the element's values are still alive.
        out.write(
            i, v, limits, [&] { return tavrel8_explain::decideAbsolute(limits, v, r); },
            [&](double windowLimit) { return windows.absolute(r, windowLimit); });
      });
  return TAVREL8_MATH_ARRAYS_DONE;
}

extern "C" int tavrel8MathArrays_decidePercent(int dimensions, const std::int64_t *shape, const double *scale,
                                               const std::int64_t *scaleStrides, const double *reference,
                                               const std::int64_t *referenceStrides, const double *value,
                                               const std::int64_t *valueStrides, const double *limit,
                                               const std::int64_t *limitStrides, const double *uncertainty,
                                               const std::int64_t *uncertaintyStrides, const double *guardFactor,
                                               const std::int64_t *guardFactorStrides, int rule, std::uint8_t *passed,
                                               std::uint8_t *decision, double *acceptanceLimit, double *rejectionLimit,
                                               double *low, double *high, double *margin) {
  // Scale comes first and value third here, unlike in the absolute call. The lambda's parameters
  // follow this order, and the guard band pair is again last, now at positions 4 and 5.
  const tavrel8_arrays::InputAddresses<6> first = {scale, reference, value, limit, uncertainty, guardFactor};
  const tavrel8_arrays::InputStrides<6> strides = {scaleStrides, referenceStrides,   valueStrides,
                                                   limitStrides, uncertaintyStrides, guardFactorStrides};
  const DecisionOutputs out(passed, decision, acceptanceLimit, rejectionLimit, low, high, margin);
  tavrel8_explain::DecisionRule decisionRule{};
  bool write = false;
  const int status =
      tavrel8_arrays::validateDecision(dimensions, shape, first, strides, out.widestBytes(), rule, decisionRule, write);
  if (!write) return status;
  tavrel8_explain::WindowMemo windows;
  tavrel8_arrays::forEachElement(dimensions, shape, first, strides,
                                 [&](std::int64_t i, double s, double r, double v, double l, double u, double f) {
                                   // The scale is needed here because the uncertainty is in the
                                   // value's units while the limits are in percent: on a scale of
                                   // 200, a guard band of 0.5 is 0.5 × 100 / 200 = 0.25 % before
                                   // the limits are rounded to two digits.
                                   const DecisionLimits limits = tavrel8_explain::percentageDecisionLimits(
                                       decisionRule, s, l, tavrel8_explain::guardBandWidth(u, f));
                                   // The value is passed separately for the margin; the window
                                   // itself is asked for by scale, reference and limit alone.
                                   out.write(
                                       i, v, limits, [&] { return tavrel8_explain::decidePercentage(limits, s, r, v); },
                                       [&](double windowLimit) { return windows.percentage(s, r, windowLimit); });
                                 });
  return TAVREL8_MATH_ARRAYS_DONE;
}
