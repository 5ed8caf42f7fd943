// The two texts of the percentage check: right-aligned fixed-width forms
// for reports, with exponential and overflow forms for what they cannot
// hold. Each text is at most 9 characters plus its terminator.
#ifndef TAVREL8_TEXTS_H
#define TAVREL8_TEXTS_H

namespace tavrel8 {

// The limit rounded to two significant digits: limitCount (0 to 100) units
// of 10^(limitExponent - 1), or limitPercent itself in "%3.1e" where no
// fixed form has room.
//   (0, 15, 1.5) -> "   1.5"   (-3, 15, 0.0015) -> "0.0015"
//   (-1, 100, 0.996) -> "   1.0" (a count of 100 carries into the next decade)
void formatLimitText(int limitExponent, int limitCount, double limitPercent, char *destination);

// The deviation: deviationCount (0 to 99) units of 10^deviationDecade, signed
// by negative; magnitude in "%3.1e" below decade -5; the overflow form from
// decade 1 on.
//   (false, -1, 10, 1.0) -> "    1.0"   (true, -1, 3, 0.3) -> "  -0.3"
//   (false, 1, any, any) -> ">100.0"    (true, 1, any, any) -> "> -100.0"
void formatDeviationText(bool negative, int deviationDecade, int deviationCount, double magnitude, char *destination);

}  // namespace tavrel8

#endif  // TAVREL8_TEXTS_H
