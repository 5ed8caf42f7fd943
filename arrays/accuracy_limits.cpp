// Each element's absolute limit from an accuracy specification, by
// tavrel8_explain's one formula, which the checker uses too.
#include <cstddef>
#include <cstdint>

#include "accuracy_specification.h"
#include "decision_arguments.h"
#include "shape_validation.h"
#include "strided_walk.h"
#include "tavrel8_math_arrays.h"

// Turns five strided inputs into one absolute limit per element of the shape, written to limit in
// C order. The call passes three gates before the walk: the shape, then the combination code, then
// whether there is anything to write. A refusal at either of the first two returns its status with
// limit untouched. The formula itself lives in the explain layer, and the walk hands it one
// element's five numbers at a time.
extern "C" int tavrel8MathArrays_accuracyLimit(int dimensions, const std::int64_t *shape, const double *reference,
                                               const std::int64_t *referenceStrides, const double *percentOfReference,
                                               const std::int64_t *percentOfReferenceStrides,
                                               const double *percentOfRange, const std::int64_t *percentOfRangeStrides,
                                               const double *range, const std::int64_t *rangeStrides,
                                               const double *offset, const std::int64_t *offsetStrides, int combine,
                                               double *limit) {
  const tavrel8_arrays::InputAddresses<5> first = {reference, percentOfReference, percentOfRange, range, offset};
  const tavrel8_arrays::InputStrides<5> strides = {referenceStrides, percentOfReferenceStrides, percentOfRangeStrides,
                                                   rangeStrides, offsetStrides};
  // sizeof does not evaluate its operand, so a null limit is not dereferenced here. A size of 0
  // tells validateShape that no output bounds the element count.
  const std::size_t outputBytes = limit != nullptr ? sizeof *limit : 0;
  std::int64_t elements = 0;
  const int status = tavrel8_arrays::validateShape(dimensions, shape, first, strides, outputBytes, elements);
  if (status != TAVREL8_MATH_ARRAYS_DONE) return status;
  tavrel8_explain::AccuracyCombination combination{};
  if (!tavrel8_arrays::readCombinationCode(combine, combination)) return TAVREL8_MATH_ARRAYS_BAD_ARGUMENT;
  // Tested after the combination code, so a wrong code is refused even for an empty shape: shape
  // {0} with combine 7 gives BAD_ARGUMENT, not DONE.
  if (elements == 0 || outputBytes == 0) return TAVREL8_MATH_ARRAYS_DONE;
  tavrel8_arrays::forEachElement(
      dimensions, shape, first, strides,
      [&](std::int64_t i, double r, double ofReference, double ofRange, double rangeOf, double offsetOf) {
        // No limit is given beside the specification: the caller adds one.
        const tavrel8_explain::AccuracySpecification specification{ofReference, ofRange,     rangeOf,
                                                                   offsetOf,    combination, 0.0};
        limit[i] = tavrel8_explain::accuracyLimit(r, specification).limit;
      });
  return TAVREL8_MATH_ARRAYS_DONE;
}
