// The quick way to read most decimal texts exactly, without from_chars.
#ifndef TAVREL8_CHECK_QUICK_DECIMAL_H
#define TAVREL8_CHECK_QUICK_DECIMAL_H

#include <string_view>

namespace tavrel8_check {

// The double nearest to a plain decimal text, [-]digits[.digits][(e|E)[+|-]
// digits] with a digit before or after the point, where it can be had in a
// few exact steps: up to 19 significant digits times 10^-22 to 10^22, the
// numbers a checker mostly reads. False for every other text, valid or not
// (a plus sign, "inf", "1e400", "1.5x"): from_chars decides those, and reads
// the texts read here to the same double. (A flag and an out-parameter rather
// than std::optional, which x86-64 returns through a store and a reload that
// cost more than the reading.)
bool readQuickDecimal(std::string_view text, double &nearest);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_QUICK_DECIMAL_H
