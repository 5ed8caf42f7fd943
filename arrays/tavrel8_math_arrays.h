/*
 * tavrel8_math_arrays: the library's two checks over whole arrays, for
 * hosts that keep readings in arrays (the Python module's numpy path), and
 * the window of values that pass each check with each reading's margin,
 * the decisions of each check under measurement uncertainty, the absolute
 * limits of accuracy specifications, and the explanation of one check's
 * verdict or one decision.
 *
 * A companion of tavrel8_math, not part of it: each element is checked by
 * calling tavrel8Math_povCheckValueAbs or tavrel8Math_povCheckValueProc, so
 * every verdict, deviation and text is the library's own.
 *
 * Each input is an array of doubles given by the address of its first
 * element and its strides in bytes, one per dimension of a common shape; a
 * stride of 0 repeats an element along that dimension, which is how inputs
 * of different shapes are broadcast against each other. Strides may be
 * negative, and an element need not be aligned for a double. A shape of 0
 * dimensions is a single element (a 0-d array); shape and strides are then
 * not read. The outputs are C-contiguous over the shape (the last dimension
 * varies fastest), and each may be null. Nothing is allocated, no state is
 * kept, and the functions may be called from any number of threads at once
 * on different outputs.
 *
 * The caller's part: for every element, each index × stride and their sum
 * over the dimensions (the element's byte offset from the first) fit in 64
 * bits and address memory of that input; each output that is not null holds
 * an element for every element of the shape; no output overlaps an input or
 * another output. A call with no element, or with every output null, reads
 * and writes nothing.
 *
 * The functions use the C calling convention on every platform (also on
 * 32-bit Windows, where the library's own checks are __stdcall).
 */
#ifndef TAVREL8_MATH_ARRAYS_H
#define TAVREL8_MATH_ARRAYS_H

#include <stdint.h>

#if defined(_WIN32) || defined(__CYGWIN__)
#  if defined(TAVREL8_MATH_ARRAYS_BUILDING)
#    define TAVREL8_MATH_ARRAYS_API __declspec(dllexport)
#  else
#    define TAVREL8_MATH_ARRAYS_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define TAVREL8_MATH_ARRAYS_API __attribute__((visibility("default")))
#else
#  define TAVREL8_MATH_ARRAYS_API
#endif

/* The most dimensions a shape may have: numpy 2's limit (numpy 1 allows 32). */
#define TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS 64

/* Code units of each text in the text outputs: the 9 characters that are
 * the longest text a check writes, each widened to 32 bits and padded with
 * zeros, as a fixed-width Unicode string array stores them: in the
 * machine's byte order, numpy's "U9" ("<U9" on a little-endian machine). */
#define TAVREL8_MATH_ARRAYS_TEXT_LENGTH 9

/* What the functions return. */
#define TAVREL8_MATH_ARRAYS_DONE 0
/* dimensions is negative or above TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS, shape
 * is null while dimensions is not 0, a length is negative, an output that is
 * not null would need more bytes than fit in a ptrdiff_t (with every output
 * null: more elements than fit in an int64_t), or an input or a stride list
 * is null while the shape holds elements: nothing was written. */
#define TAVREL8_MATH_ARRAYS_BAD_SHAPE (-1)

#ifdef __cplusplus
extern "C" {
#endif

/*
 * For each element: passed = the absolute check's verdict is 0, deviation =
 * its deviation.
 */
TAVREL8_MATH_ARRAYS_API int tavrel8MathArrays_checkAbs(int dimensions, const int64_t *shape, const double *value,
                                                       const int64_t *valueStrides, const double *reference,
                                                       const int64_t *referenceStrides, const double *limit,
                                                       const int64_t *limitStrides, uint8_t *passed, double *deviation);

/*
 * For each element: passed = the percentage check's verdict is 0,
 * percentage = ((value - reference) × 100) / scale in double arithmetic, and
 * the limit and deviation texts the check writes, each in
 * TAVREL8_MATH_ARRAYS_TEXT_LENGTH code units.
 */
TAVREL8_MATH_ARRAYS_API int tavrel8MathArrays_checkPercent(
    int dimensions, const int64_t *shape, const double *scale, const int64_t *scaleStrides, const double *reference,
    const int64_t *referenceStrides, const double *value, const int64_t *valueStrides, const double *limit,
    const int64_t *limitStrides, uint8_t *passed, double *percentage, uint32_t *limitTexts, uint32_t *deviationTexts);

/*
 * For each element: low and high, the lowest and highest value that passes
 * the absolute check against its reference and limit (both NaN when no
 * value passes: a window's edges are never NaN), and the element's margin,
 * min(value - low, high - value): how far the value may move toward the
 * nearer edge and still pass, negative for a value that fails (how far
 * outside it is), 0 at an edge, NaN for a NaN value or without a window.
 * Reference 5 and limit 0.05 pass 4.9499995000000006 to
 * 5.0500004999999994, as values are rounded to seven digits first; value
 * 5.01 has margin 0.04000049999999966.
 */
TAVREL8_MATH_ARRAYS_API int tavrel8MathArrays_windowAbs(int dimensions, const int64_t *shape, const double *value,
                                                        const int64_t *valueStrides, const double *reference,
                                                        const int64_t *referenceStrides, const double *limit,
                                                        const int64_t *limitStrides, double *low, double *high,
                                                        double *margin);

/*
 * For each element: the window and margin of the percentage check, as
 * tavrel8MathArrays_windowAbs gives them for the absolute one. Scale 10,
 * reference 5 and limit 1.55 pass 4.8350000000000009 to 5.1649999999999991:
 * the limit counts as 1.6 and deviations are rounded half up to tenths.
 */
TAVREL8_MATH_ARRAYS_API int tavrel8MathArrays_windowPercent(int dimensions, const int64_t *shape, const double *scale,
                                                            const int64_t *scaleStrides, const double *reference,
                                                            const int64_t *referenceStrides, const double *value,
                                                            const int64_t *valueStrides, const double *limit,
                                                            const int64_t *limitStrides, double *low, double *high,
                                                            double *margin);

/* Room for any explanation either function writes, its terminator included. */
#define TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY 4096

/* The explanation of one absolute check: UTF-8 lines, each ending in "\n".
 * Returns its length in bytes without the terminator; writes at most capacity
 * bytes, NUL-terminated (cut short when it does not fit), nothing when text
 * is null or capacity is 0. Every figure in it is the library's: the values
 * rounded to seven digits, their difference, the widened limit, the verdict,
 * the window of values that pass and the value's margin to its edges.
 * Value 4.9499995, reference 5, limit 0.05 give the lines
 *   value rounded to seven significant digits (exact ties go to even): 4.949999
 *   ...
 *   0.05000099999999996 > 0.05000000005000001: FAIL */
TAVREL8_MATH_ARRAYS_API int64_t tavrel8MathArrays_explainAbs(double value, double reference, double limit, char *text,
                                                             int64_t capacity);

/* The explanation of one percentage check, as tavrel8MathArrays_explainAbs
 * gives that of an absolute one: the percentage, the counts compared at the
 * limit's decimal place, the verdict, the two texts and their forms, the
 * window and the margin. Scale 10, reference 5, value 5.16, limit 1.5 give
 * the lines
 *   limit rounded to two significant digits: 15 units of 0.1 % (the first decimal)
 *   deviation rounded half up at that place: 16 units
 *   16 > 15: FAIL */
TAVREL8_MATH_ARRAYS_API int64_t tavrel8MathArrays_explainPercent(double scale, double reference, double value,
                                                                 double limit, char *text, int64_t capacity);

/* Decision rules, as the rule argument names them. */
#define TAVREL8_MATH_ARRAYS_RULE_SIMPLE 0
#define TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE 1
#define TAVREL8_MATH_ARRAYS_RULE_GUARDED_REJECTION 2
#define TAVREL8_MATH_ARRAYS_RULE_NON_BINARY 3

/* Decisions, as the decision output holds them. */
#define TAVREL8_MATH_ARRAYS_DECISION_PASS 0
#define TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_PASS 1
#define TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_FAIL 2
#define TAVREL8_MATH_ARRAYS_DECISION_FAIL 3

/* Ways of combining an accuracy specification's terms. */
#define TAVREL8_MATH_ARRAYS_COMBINE_SUM 0
#define TAVREL8_MATH_ARRAYS_COMBINE_MAX 1

/* A rule or a combination that is none of those above, or an element's
 * uncertainty or guard factor that is negative or NaN: nothing was written.
 * The shape is checked first (TAVREL8_MATH_ARRAYS_BAD_SHAPE), then the rule
 * or combination, also for a call with no element or every output null,
 * then, before the first element is written, every element's uncertainty
 * and guard factor (not read when nothing is to be written). */
#define TAVREL8_MATH_ARRAYS_BAD_ARGUMENT (-2)

/*
 * For each element: the decision of the absolute check under the rule, for
 * a reading with expanded uncertainty U and a guard band w = guard factor ×
 * U (0 when either is 0; both must be 0 or more, infinity allowed): passed
 * (1 when the rule counts the decision as passed, else 0), decision (one of
 * the TAVREL8_MATH_ARRAYS_DECISION_ values), the acceptance limit (limit -
 * w; NaN when the guard band leaves none, as one at least as large as the
 * limit does: then nothing passes under guarded acceptance and non-binary)
 * and the rejection limit (limit + w) it was judged at, and low, high and
 * margin of the window of values the rule counts as passed (the rejection
 * limit's under guarded rejection, the acceptance limit's otherwise), as
 * tavrel8MathArrays_windowAbs gives them. Under
 * TAVREL8_MATH_ARRAYS_RULE_SIMPLE the uncertainty is ignored but for its
 * check: passed is tavrel8MathArrays_checkAbs's, the decision PASS or FAIL,
 * and both limits are the limit. Reference 5, limit 0.05, U 0.004, factor
 * 1, non-binary: the limits are 0.046 and 0.054000000000000006 (0.05 +
 * 0.004 in doubles), value 5.048 is a conditional pass and 5.052 a
 * conditional fail, neither counted as passed; under guarded rejection
 * both are.
 */
TAVREL8_MATH_ARRAYS_API int tavrel8MathArrays_decideAbs(
    int dimensions, const int64_t *shape, const double *value, const int64_t *valueStrides, const double *reference,
    const int64_t *referenceStrides, const double *limit, const int64_t *limitStrides, const double *uncertainty,
    const int64_t *uncertaintyStrides, const double *guardFactor, const int64_t *guardFactorStrides, int rule,
    uint8_t *passed, uint8_t *decision, double *acceptanceLimit, double *rejectionLimit, double *low, double *high,
    double *margin);

/*
 * For each element: the decision of the percentage check, as
 * tavrel8MathArrays_decideAbs gives that of the absolute one, U in the
 * value's units. The limits are in percent: the two-digit limits nearest to
 * limit ∓ w × 100 / |scale| on the safe side (at most the first, at least
 * the second), as the check rounds its limit to two digits; under
 * TAVREL8_MATH_ARRAYS_RULE_SIMPLE both are the limit as given. Scale 10,
 * limit 1.5, U 0.004: w is 0.04 % of the scale, and the limits 1.4 and 1.6;
 * reference 5 and value 5.15 (1.5 %) are a conditional pass.
 */
TAVREL8_MATH_ARRAYS_API int tavrel8MathArrays_decidePercent(
    int dimensions, const int64_t *shape, const double *scale, const int64_t *scaleStrides, const double *reference,
    const int64_t *referenceStrides, const double *value, const int64_t *valueStrides, const double *limit,
    const int64_t *limitStrides, const double *uncertainty, const int64_t *uncertaintyStrides,
    const double *guardFactor, const int64_t *guardFactorStrides, int rule, uint8_t *passed, uint8_t *decision,
    double *acceptanceLimit, double *rejectionLimit, double *low, double *high, double *margin);

/*
 * For each element: the absolute limit of an accuracy specification,
 * ((|reference| × percentOfReference) / 100 + (|range| × percentOfRange) /
 * 100) + offset under TAVREL8_MATH_ARRAYS_COMBINE_SUM, the largest of the
 * three terms under TAVREL8_MATH_ARRAYS_COMBINE_MAX (NaN if any is NaN),
 * each term and sum rounded to a double in that order. A limit given
 * beside the specification is the caller's to add. Reference 10, 0.05 % of
 * it, 0.01 % of range 20 and offset 0.002 sum to 0.009000000000000001;
 * reference 100, 2 % of it or offset 5, whichever is greater: 5.
 */
TAVREL8_MATH_ARRAYS_API int tavrel8MathArrays_accuracyLimit(
    int dimensions, const int64_t *shape, const double *reference, const int64_t *referenceStrides,
    const double *percentOfReference, const int64_t *percentOfReferenceStrides, const double *percentOfRange,
    const int64_t *percentOfRangeStrides, const double *range, const int64_t *rangeStrides, const double *offset,
    const int64_t *offsetStrides, int combine, double *limit);

/* The explanation of one decision of the absolute check, as
 * tavrel8MathArrays_explainAbs gives a plain check's (its length returned,
 * cut short to capacity), followed by the guard band, the limits judged at
 * and the check's verdict at each, the decision and the rule's window; with
 * TAVREL8_MATH_ARRAYS_RULE_SIMPLE and a zero uncertainty the text is
 * tavrel8MathArrays_explainAbs's. Returns TAVREL8_MATH_ARRAYS_BAD_ARGUMENT,
 * writing nothing (text untouched), for a bad rule, uncertainty or guard
 * factor. Value 5.048, reference 5, limit 0.05, U 0.004, factor 1,
 * non-binary give, after the lines of the limits, the line that begins
 *   decision: conditional pass, as the value passes at the limit but not at the acceptance limit; */
TAVREL8_MATH_ARRAYS_API int64_t tavrel8MathArrays_explainDecisionAbs(double value, double reference, double limit,
                                                                     double uncertainty, double guardFactor, int rule,
                                                                     char *text, int64_t capacity);

/* The explanation of one decision of the percentage check, likewise; it
 * also says which two-digit limits the guard band gave and why. */
TAVREL8_MATH_ARRAYS_API int64_t tavrel8MathArrays_explainDecisionPercent(double scale, double reference, double value,
                                                                         double limit, double uncertainty,
                                                                         double guardFactor, int rule, char *text,
                                                                         int64_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* TAVREL8_MATH_ARRAYS_H */
