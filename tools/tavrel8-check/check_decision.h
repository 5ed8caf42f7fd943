// A check's decision under measurement uncertainty as every command makes
// it, a batch row and a single check alike: the explain layer's limits for
// the rule and guard band, and its decision at them.
#ifndef TAVREL8_CHECK_CHECK_DECISION_H
#define TAVREL8_CHECK_CHECK_DECISION_H

#include "decision_options.h"
#include "reports.h"

namespace tavrel8_check {

// The limits of the rule for a guard band of options.guardFactor × U.
tavrel8_explain::DecisionLimits absoluteCheckLimits(double limit, double uncertainty, const DecisionOptions &options);
tavrel8_explain::DecisionLimits percentageCheckLimits(double scale, double limit, double uncertainty,
                                                      const DecisionOptions &options);

// The decision at those limits. limit is the limit the check takes: for an absolute check with an
// accuracy specification, its limit (fromSpecification). uncertainty has no
// guard band fault.
RecordDecision decideAbsoluteCheck(double value, double reference, double limit, bool fromSpecification,
                                   double uncertainty, const DecisionOptions &options);
RecordDecision decidePercentageCheck(double scale, double reference, double value, double limit, double uncertainty,
                                     const DecisionOptions &options);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_CHECK_DECISION_H
