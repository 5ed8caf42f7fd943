// A double as "%3.1e" prints it, without printing through the C library.
#ifndef TAVREL8_SHORT_SCIENTIFIC_H
#define TAVREL8_SHORT_SCIENTIFIC_H

namespace tavrel8 {

// Writes x with one decimal and an exponent of at least two digits,
// "1.5e+02", "-1.2e-06", "-0.0e+00", "-inf", without a terminator, and
// returns the end. Every NaN is "nan", whatever its sign and payload. At
// most 9 characters ("-4.9e-324").
char *writeShortScientific(double x, char *destination);

}  // namespace tavrel8

#endif  // TAVREL8_SHORT_SCIENTIFIC_H
