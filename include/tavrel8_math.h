/*
 * tavrel8_math: is a measured value within a permitted deviation of its
 * reference, and how do the limit and the deviation read in a report?
 *
 * Two functions with C linkage. Both
 *   - return a verdict: 1 when the deviation exceeds the limit, 0 when it
 *     does not; no other value, no error codes;
 *   - accept any doubles, NaN, infinities and subnormals included;
 *   - do not allocate, do not throw, keep no state, read no locale or
 *     environment, and may be called from any number of threads at once;
 *   - write only through the output pointers they are given, each of which
 *     may be null.
 * Results are defined for the default floating-point rounding mode (round to
 * nearest) and are the same, bit for bit, on every platform.
 *
 * On 32-bit Windows both use __stdcall and are exported undecorated from
 * tavrel8_math.dll as ordinals 1 and 2.
 */
#ifndef TAVREL8_MATH_H
#define TAVREL8_MATH_H

#if defined(_WIN32) || defined(__CYGWIN__)
#  if defined(TAVREL8_MATH_BUILDING)
/* The DLL publishes its names through tavrel8_math.def. */
#    define TAVREL8_MATH_API
#  else
#    define TAVREL8_MATH_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define TAVREL8_MATH_API __attribute__((visibility("default")))
#else
#  define TAVREL8_MATH_API
#endif

#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
#  define TAVREL8_MATH_CALL __stdcall
#else
#  define TAVREL8_MATH_CALL
#endif

/* Size of a text buffer that is always enough. No text is longer than 9
 * characters before its terminator, whatever the inputs. */
#define TAVREL8_MATH_TEXT_CAPACITY 16

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Absolute check: is |value - reference| within limit?
 *
 * value and reference are each first rounded to seven significant digits,
 * and limit is widened by one part in a thousand million (1.000000001), so
 * that decimal noise far below the seventh digit never fails a check.
 * If deviation is not null, it receives |rounded value - rounded reference|,
 * whatever the verdict. A negative limit fails every pair; NaN anywhere fails
 * unless value == reference.
 *
 *   (1.23456789, 1.2345, 0.0001) -> 0, *deviation = 6.800000000017903e-05
 *   (1.1, 1.0, 0.1)              -> 0  (0.10000000000000009 <= widened 0.1)
 *   (123456789, 123456700, 0)    -> 1, *deviation = 100
 */
TAVREL8_MATH_API int TAVREL8_MATH_CALL tavrel8Math_povCheckValueAbs(double value, double reference, double limit,
                                                                    double *deviation);

/*
 * Percentage check: is the deviation of value from reference, in percent of
 * scale, within limitPercent?
 *
 * The limit is rounded to two significant digits; the percentage
 * (value - reference) * 100 / scale is rounded half up to the decimal place
 * of the limit's second digit; the verdict is 1 when it then exceeds the
 * limit. A deviation that exists is never rounded to zero. A zero scale fails
 * unless value == reference; a zero or negative limit fails every value that
 * differs from reference (an infinite or NaN limit counts as zero); NaN
 * fails unless value == reference.
 *
 * limitText receives the rounded limit and deviationText the rounded
 * deviation, both right-aligned for a report (at most 9 characters each plus
 * the terminator; see TAVREL8_MATH_TEXT_CAPACITY). Either may be null. A NaN
 * deviation of values that differ reads "nan" in every form of the limit,
 * never as a count, whatever its sign, which processors choose differently.
 *
 *   (10, 5, 5.1,    1.5)    -> 0, "   1.5", "    1.0"
 *   (10, 5, 6.56,   15)     -> 1, "    15", "     16"
 *   (1,  0, 0.1049, 0.0015) -> 1, "0.0015", "     11"
 *   (100, 0, -1.2e-6, 1.5e-5) -> 0, "1.5e-05", "-1.2e-06"
 *   (0,  1, 2,      1)      -> 1, "   1.0", ">100.0"
 *   (0,  5, 5,      1.5e-5) -> 0, "1.5e-05", "nan"
 *   (10, 5, nan,    1.5)    -> 1, "   1.5", "nan"
 */
TAVREL8_MATH_API int TAVREL8_MATH_CALL tavrel8Math_povCheckValueProc(double scale, double reference, double value,
                                                                     double limitPercent, char *limitText,
                                                                     char *deviationText);

#ifdef __cplusplus
}
#endif

#endif /* TAVREL8_MATH_H */
