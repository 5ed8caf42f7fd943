/* Cases every build of the library must answer exactly so, on every
 * platform: the results of the Linux build, with doubles in hexadecimal so
 * that they are read exactly. Shared by the C header test and the Windows
 * hosts, so that a Windows DLL is held to the Linux results bit for bit and
 * character for character. Tables only, with no C library: a freestanding
 * host includes them too (support/host_cases.h adds the checking). */
#ifndef TAVREL8_TESTS_HOST_CASE_TABLES_H
#define TAVREL8_TESTS_HOST_CASE_TABLES_H

/* A freestanding host has no <math.h>; GCC and clang make both constants
 * themselves. */
#if defined(__GNUC__) || defined(__clang__)
#  define TAVREL8_CASE_NAN __builtin_nan("")
#  define TAVREL8_CASE_INFINITY __builtin_inf()
#else
#  include <math.h>
#  define TAVREL8_CASE_NAN NAN
#  define TAVREL8_CASE_INFINITY INFINITY
#endif

struct Tavrel8AbsoluteCase {
  double value, reference, limit;
  int verdict;
  double deviation;
};

struct Tavrel8PercentageCase {
  double scale, reference, value, limitPercent;
  int verdict;
  const char *limitText;
  const char *deviationText;
};

static const struct Tavrel8AbsoluteCase tavrel8AbsoluteCases[] = {
    {0x1.3c0ca4283de1bp+0, 0x1.3c083126e978dp+0, 0x1.a36e2eb1c432dp-14, 0, 0x1.1d3671ac18p-14}, /* header example */
    {0x1.199999999999ap+0, 0x1p+0, 0x1.999999999999ap-4, 0,
     0x1.99999999999ap-4},                                        /* decimal noise within the widened limit */
    {0x1.d6f3454p+26, 0x1.d6f32fp+26, 0x0p+0, 1, 0x1.9p+6},       /* beyond a zero limit */
    {0x1.2d6878p+20, 0x1.2d6888p+20, 0x1p-1, 0, 0x0p+0},          /* exact tie of the seventh digit, to even */
    {0x1.2d68780000001p+20, 0x1.2d6868p+20, 0x1.8p+0, 1, 0x1p+1}, /* exact ties, one ulp above */
    {0x1p+0, 0x1p+0, -0x1p+0, 1, 0x0p+0},                         /* negative limit */
    {TAVREL8_CASE_NAN, 0x1p+0, 0x1.7e43c8800759cp+996, 1, TAVREL8_CASE_NAN},           /* NaN value never passes */
    {TAVREL8_CASE_INFINITY, 0x1p+0, 0x1.1ccf385ebc8ap+1023, 1, TAVREL8_CASE_INFINITY}, /* infinite value */
    {0x0.0000000000001p-1022, 0x0.fffffffffffffp-1022, 0x0.012688b70e62bp-1022, 1,
     0x1.000001111e1e4p-1022}, /* subnormals */
    {0x1.fffffffffffffp+1023, -0x1.fffffffffffffp+1023, 0x1.1ccf385ebc8ap+1023, 1,
     TAVREL8_CASE_INFINITY}, /* largest doubles */
};

static const struct Tavrel8PercentageCase tavrel8PercentageCases[] = {
    {0x1.4p+3, 0x1.4p+2, 0x1.4666666666666p+2, 0x1.8p+0, 0, "   1.5", "    1.0"}, /* typical call */
    {0x1.4p+3, 0x1.4p+2, 0x1.a3d70a3d70a3dp+2, 0x1.ep+3, 1, "    15", "     16"}, /* header example: limit 15 */
    {0x1p+0, 0x0p+0, 0x1.adab9f559b3dp-4, 0x1.89374bc6a7efap-10, 1, "0.0015",
     "     11"}, /* header example: two-digit reduction */
    {0x1.9p+6, 0x0p+0, -0x1.421f5f40d8376p-20, 0x1.f75104d551d69p-17, 0, "1.5e-05",
     "-1.2e-06"},                                             /* header example: exponential texts */
    {0x0p+0, 0x1p+0, 0x1p+1, 0x1p+0, 1, "   1.0", ">100.0"},  /* zero scale */
    {0x0p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0, "   1.0", "    0.0"}, /* zero scale, equal values */
    {0x1.9p+6, 0x1.4p+3, 0x1.5p+3, 0x1.fdf3b645a1cacp-1, 0, "   1.0", "   0.50"}, /* carried limit 0.996 */
    {0x1.9p+6, 0x1.4p+3, 0x1.40082f0e0a84cp+3, 0x1.05186db50f40ep-10, 0, "0.0010",
     " 0.0010"},                                                              /* carried limit 0.000996 */
    {0x1p+0, 0x0p+0, 0x1.6872b020c49bap-7, 0x1.2p+0, 0, "   1.1", "    1.1"}, /* exact tie of the limit's third digit */
    {0x1.4p+3, 0x1.4p+2, 0x1.3e147ae147ae1p+2, 0x1p-1, 0, "  0.50", "  -0.30"}, /* negative deviation, one decimal */
    {0x1.9p+6, 0x1.4p+2, 0x1.3e147ae147ae1p+2, 0x1.999999999999ap-5, 0, " 0.050",
     " -0.030"},                                                                /* negative deviation below 0.1 */
    {0x1p+0, 0x0p+0, -0x1.4p+2, 0x1.47ae147ae147bp-7, 1, " 0.010", "> -100.0"}, /* negative overflow */
    {0x1.4e718d7d7625ap+664, 0x0p+0, 0x1.672dbb81f8a17p-166, 0x1.05df0a267bcc9p-497, 0, "2.5e-150",
     "1.5e-248"},                                                                /* three-digit exponents */
    {0x1.4p+3, 0x1.4p+2, TAVREL8_CASE_NAN, 0x1.dcd65p+29, 1, "1.0e+09", "nan"},  /* NaN value */
    {TAVREL8_CASE_INFINITY, 0x1.4p+2, 0x1.8p+2, 0x1p+0, 0, "   1.0", "    0.1"}, /* infinite scale */
    {0x1p+0, 0x0p+0, 0x1.0624dd2d0e56p+21, 0x1p+0, 1, "   1.0", ">100.0"},       /* deviation count 2^31 - 1 */
    {0x1p+0, 0x0p+0, 0x1.0624dd2e147aep+21, 0x1p+0, 1, "   1.0", ">100.0"},      /* deviation count 2^31 overflows */
    {-0x1p+0, 0x0p+0, 0x0p+0, 0x1.a36e2eb1c432dp-14, 0, "0.00010", " 0.00000"},  /* negative zero percentage */
};

#define TAVREL8_CASE_COUNT(cases) ((int)(sizeof(cases) / sizeof((cases)[0])))

#endif /* TAVREL8_TESTS_HOST_CASE_TABLES_H */
