// The shortest decimal text of a double that reads back to the same double,
// written once for the checker's window and every explanation.
#ifndef TAVREL8_EXPLAIN_SHORTEST_NUMBER_H
#define TAVREL8_EXPLAIN_SHORTEST_NUMBER_H

#include <cstddef>
#include <string_view>

namespace tavrel8_explain {

// Room for the longest text, "-2.2250738585072014e-308": a sign, 17 digits,
// a point and a five-character exponent, 24 characters.
inline constexpr std::size_t kShortestNumberCapacity = 24;

// The shortest text that reads back to the same double, as the C locale
// writes it (the fixed form or the exponent form, whichever is shorter):
// "1.55", "5e-324", "1e+22", "0.050001000000000362", "inf", "-inf"; every
// NaN is "nan", whatever its sign, as the library spells it. The view is of
// buffer, which holds kShortestNumberCapacity characters.
std::string_view writeShortestNumber(double value, char *buffer);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_SHORTEST_NUMBER_H
