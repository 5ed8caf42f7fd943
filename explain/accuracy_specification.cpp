/*
 * Computes the absolute limit an accuracy specification gives for one reference, keeping each
 * intermediate term so that an explanation can show it, and converts the combination rule to and
 * from its name.
 */
#include "accuracy_specification.h"

#include <cmath>

#include "percentage_deviation.h"

namespace tavrel8_explain {

bool readAccuracyCombination(std::string_view name, AccuracyCombination &combination) {
  if (name == "sum") {
    combination = AccuracyCombination::kSum;
  } else if (name == "max") {
    combination = AccuracyCombination::kMax;
  } else {
    return false;
  }
  return true;
}

// Whatever is not kSum is named "max", so a new enumerator needs its own case here and in the
// reader.
std::string_view accuracyCombinationName(AccuracyCombination combination) {
  return combination == AccuracyCombination::kSum ? "sum" : "max";
}

namespace {

// The larger, and NaN when either is: a term that is not a number must not
// vanish from the limit.
double largerOf(double a, double b) {
  // Comparisons with NaN are false, so the line below alone would return 2 for (2, NaN); the sum
  // carries the NaN on.
  if (std::isnan(a) || std::isnan(b)) return a + b;
  return a < b ? b : a;
}

}  // namespace

AccuracyLimit accuracyLimit(double reference, const AccuracySpecification &specification) {
  AccuracyLimit terms{};
  terms.ofReference = (std::fabs(reference) * specification.percentOfReference) / tavrel8::kPercent;
  terms.ofRange = (std::fabs(specification.range) * specification.percentOfRange) / tavrel8::kPercent;
  terms.offset = specification.offset;
  terms.combined = specification.combination == AccuracyCombination::kSum
                       ? (terms.ofReference + terms.ofRange) + terms.offset
                       : largerOf(largerOf(terms.ofReference, terms.ofRange), terms.offset);
  // The given limit widens a largest too: max(2, 5) with 1 given is 6.
  terms.limit = terms.combined + specification.givenLimit;
  return terms;
}

}  // namespace tavrel8_explain
