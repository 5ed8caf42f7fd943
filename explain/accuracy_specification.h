// An absolute limit written as an instrument's accuracy specification:
// "±(0.05 % of reading + 0.01 % of range + 2 mV)" or "5 W or 2 %,
// whichever is greater". Each term is a double rounded on its own:
//   of reference = (|reference| × percentOfReference) / 100
//   of range     = (|range| × percentOfRange) / 100
//   offset       = offset
// combined as their sum, ((of reference + of range) + offset), or their
// largest; a NaN term makes the limit NaN, never drops out of a largest. A
// limit given beside the specification is added to the combination last.
//   reference 10, 0.05 % of it, 0.01 % of range 20, offset 0.002:
//     0.005 + 0.002 + 0.002 = 0.009000000000000001;
//   reference 100, 2 % of it or offset 5, the larger: max(2, 5) = 5.
#ifndef TAVREL8_EXPLAIN_ACCURACY_SPECIFICATION_H
#define TAVREL8_EXPLAIN_ACCURACY_SPECIFICATION_H

#include <string_view>

namespace tavrel8_explain {

enum class AccuracyCombination { kSum, kMax };

// "sum" or "max"; false, and combination untouched, for any other name.
bool readAccuracyCombination(std::string_view name, AccuracyCombination &combination);
std::string_view accuracyCombinationName(AccuracyCombination combination);

struct AccuracySpecification {
  double percentOfReference = 0.0;
  double percentOfRange = 0.0;
  double range = 0.0;
  double offset = 0.0;
  AccuracyCombination combination = AccuracyCombination::kSum;
  double givenLimit = 0.0;  // a limit given beside the specification
};

// The terms, for an explanation, and the limit they combine to.
struct AccuracyLimit {
  double ofReference;
  double ofRange;
  double offset;
  double combined;  // the terms' sum or largest
  double limit;     // combined + givenLimit
};

AccuracyLimit accuracyLimit(double reference, const AccuracySpecification &specification);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_ACCURACY_SPECIFICATION_H
