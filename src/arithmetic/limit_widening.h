// The absolute check's widening of its limit, written once for the library
// and for the explanation of its verdicts.
#ifndef TAVREL8_LIMIT_WIDENING_H
#define TAVREL8_LIMIT_WIDENING_H

namespace tavrel8 {

// Widens the limit by one part in a thousand million, so that a difference of
// seven-digit values that is the limit in decimal (1.1 - 1.0 against 0.1)
// passes although its double is a little larger.
inline constexpr double kLimitWidening = 1.000000001;

}  // namespace tavrel8

#endif  // TAVREL8_LIMIT_WIDENING_H
