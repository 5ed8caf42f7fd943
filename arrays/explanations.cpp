// One check's explanation, from tavrel8_explain, which the checker's explain
// command prints too.
#include <cstddef>
#include <cstdint>

#include "explanation.h"
#include "explanation_text.h"
#include "tavrel8_math_arrays.h"
#include "text_writer.h"

static_assert(TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY == tavrel8_explain::kExplanationCapacity,
              "the header's capacity is the explanation's");

namespace {

template <typename Explanation>
std::int64_t written(const Explanation &explanation, char *text, std::int64_t capacity) {
  // A negative capacity is no room at all.
  const std::size_t room = text == nullptr || capacity <= 0 ? 0 : static_cast<std::size_t>(capacity);
  tavrel8_explain::TextWriter writer(text, room);
  tavrel8_explain::writeExplanation(explanation, writer);
  return static_cast<std::int64_t>(writer.length());
}

}  // namespace

extern "C" std::int64_t tavrel8MathArrays_explainAbs(double value, double reference, double limit, char *text,
                                                     std::int64_t capacity) {
  return written(tavrel8_explain::explainAbsolute(value, reference, limit), text, capacity);
}

extern "C" std::int64_t tavrel8MathArrays_explainPercent(double scale, double reference, double value, double limit,
                                                         char *text, std::int64_t capacity) {
  return written(tavrel8_explain::explainPercentage(scale, reference, value, limit), text, capacity);
}
