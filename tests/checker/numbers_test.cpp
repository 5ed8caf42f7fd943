// The checker's number reader: what it makes of special and broken texts
// and of either decimal mark, and, on generated texts with either mark,
// exactly what the C library's strtod makes of them in the C locale, the
// same double and the same problem.
#include "numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "support/exact_print.h"
#include "support/generated_inputs.h"
#include "support/x87_control_word.h"

namespace tavrel8_check {
namespace {

using tavrel8_test::bitsOf;
using tavrel8_test::exact;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr NumberProblem kNone = NumberProblem::kNone;
constexpr NumberProblem kNotANumber = NumberProblem::kNotANumber;
constexpr NumberProblem kOutOfRange = NumberProblem::kOutOfRange;
constexpr NumberProblem kTooSmall = NumberProblem::kTooSmall;
constexpr NumberProblem kDecimalComma = NumberProblem::kDecimalComma;
constexpr NumberProblem kThousandsSeparator = NumberProblem::kThousandsSeparator;

bool startsWith(const std::string &text, std::size_t at, const char *prefix) {
  return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// strtod in the C locale (which this program never leaves) on the whole
// text, with its own word on the range: ERANGE with an infinity is beyond
// the doubles, with zero too small to tell from zero. It also reads blanks
// before a number and hexadecimal numbers, which the reader does not take.
// On 32-bit x86 a C library's quick route may multiply on the x87 unit,
// which rounds once only at 53-bit precision: it is asked there.
ParsedNumber throughStrtod(const std::string &text) {
#if defined(TAVREL8_TEST_X87)
  const tavrel8_test::X87ControlWord doublePrecision(tavrel8_test::kDoublePrecision);
#endif
  if (text.empty()) return {0.0, NumberProblem::kMissing};
  const std::size_t afterSign = text[0] == '+' || text[0] == '-' ? 1 : 0;
  if (text[0] == ' ' || startsWith(text, afterSign, "0x") || startsWith(text, afterSign, "0X")) {
    return {0.0, kNotANumber};
  }
  char *end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return {0.0, kNotANumber};
  if (errno == ERANGE && std::isinf(value)) return {0.0, kOutOfRange};
  if (errno == ERANGE && value == 0.0) return {0.0, kTooSmall};
  return {value, kNone};
}

// The reader itself; on 32-bit x86 at 64-bit x87 precision, which must
// change nothing.
ParsedNumber read(std::string_view text, DecimalMark mark = DecimalMark::kPoint) {
#if defined(TAVREL8_TEST_X87)
  const tavrel8_test::X87ControlWord extendedPrecision(tavrel8_test::kExtendedPrecision);
#endif
  return parseNumber(text, mark);
}

bool sameReading(const ParsedNumber &a, const ParsedNumber &b) {
  if (a.problem != b.problem) return false;
  if (std::isnan(a.value) || std::isnan(b.value)) return std::isnan(a.value) && std::isnan(b.value);
  return bitsOf(a.value) == bitsOf(b.value);  // -0 is not 0
}

std::string shown(const ParsedNumber &reading) {
  return reading.problem == NumberProblem::kNone ? exact(reading.value) : describe(reading.problem);
}

// The problems strtod has no word for, as it tells them.
ParsedNumber asStrtodTellsIt(ParsedNumber reading) {
  if (reading.problem == kDecimalComma || reading.problem == kThousandsSeparator ||
      reading.problem == NumberProblem::kPointWithDecimalComma) {
    reading.problem = kNotANumber;
  }
  return reading;
}

// The text with its points made commas and its commas points.
std::string withMarksSwapped(std::string text) {
  for (char &c : text) {
    if (c == '.' || c == ',') c = c == '.' ? ',' : '.';
  }
  return text;
}

struct Case {
  const char *text;
  NumberProblem problem;
  double value;
};

TEST(NumberReading, SpecialAndBrokenTextsReadAsStrtodReadsThem) {
  const Case cases[] = {
      {"", NumberProblem::kMissing, 0.0},
      // Signs: one plus sign is dropped, anything more is not a number.
      {"+", kNotANumber, 0.0},
      {"-", kNotANumber, 0.0},
      {"++1", kNotANumber, 0.0},
      {"+-1", kNotANumber, 0.0},
      {"-+1", kNotANumber, 0.0},
      {"--1", kNotANumber, 0.0},
      {"+7", kNone, 7.0},
      {"-0", kNone, -0.0},  // the sign of zero is kept
      {"+0", kNone, 0.0},
      {"-0e-5", kNone, -0.0},
      // A point needs a digit on one side or the other.
      {".", kNotANumber, 0.0},
      {"-.", kNotANumber, 0.0},
      {".e5", kNotANumber, 0.0},
      {"5.", kNone, 5.0},
      {".5", kNone, 0.5},
      {"-.5", kNone, -0.5},
      {"+.5", kNone, 0.5},
      {"5.e1", kNone, 50.0},
      // An exponent needs digits; a bare "e" is left over.
      {"e5", kNotANumber, 0.0},
      {"1e", kNotANumber, 0.0},
      {"1e+", kNotANumber, 0.0},
      {"1e-", kNotANumber, 0.0},
      {"1E5", kNone, 1e5},
      {"1e+05", kNone, 1e5},
      {"1e0000000000000000000000000000022", kNone, 1e22},
      {"0e999999", kNone, 0.0},  // zero at any power
      {"0.000e-999999", kNone, 0.0},
      // Anything around the number.
      {"1.5x", kNotANumber, 0.0},
      {" 1", kNotANumber, 0.0},
      {"1 ", kNotANumber, 0.0},
      {"0x10", kNotANumber, 0.0},  // no hexadecimal
      {"1_0", kNotANumber, 0.0},
      // Infinities and NaNs in any case.
      {"inf", kNone, kInfinity},
      {"-INF", kNone, -kInfinity},
      {"+inf", kNone, kInfinity},
      {"Infinity", kNone, kInfinity},
      {"-infinity", kNone, -kInfinity},
      {"infin", kNotANumber, 0.0},  // "inf" and a rest
      {"nan", kNone, kNaN},
      {"NaN", kNone, kNaN},
      {"-nan", kNone, kNaN},
      {"NaN(123)", kNone, kNaN},
      {"nan(a_Z9)", kNone, kNaN},
      {"nan()", kNone, kNaN},
      {"nan(", kNotANumber, 0.0},  // "nan" and a rest
      // Beyond the doubles, and too small to be told from zero.
      {"1e400", kOutOfRange, 0.0},
      {"-1e400", kOutOfRange, 0.0},
      {"0.5e400", kOutOfRange, 0.0},  // its first digit after the point, and still too large
      {"-.5e400", kOutOfRange, 0.0},
      {"1.7976931348623158e308", kNone, 0x1.fffffffffffffp+1023},  // below the midpoint to 2^1024
      {"1.7976931348623159e308", kOutOfRange, 0.0},
      {"1e-400", kTooSmall, 0.0},
      {"-1e-400", kTooSmall, 0.0},
      {"0.0000000001e-320", kTooSmall, 0.0},
      {"2e-324", kTooSmall, 0.0},
      {"2.4703282292062328e-324", kNone, 0x1p-1074},  // above half the smallest subnormal
      {"2.5e-324", kNone, 0x1p-1074},
      {"1e-310", kNone, 1e-310},
      // Exact ties round to even.
      {"9007199254740993", kNone, 0x1p+53},                // 2^53 + 1
      {"9007199254740995", kNone, 0x1.0000000000002p+53},  // 2^53 + 3
      {"45035996273704965e-1", kNone, 0x1p+52},            // 2^52 + 0.5
      // x87 multiplication at 64-bit precision rounds this twice, to 0x1.02b651bd7a2bep+82.
      {"4.886935e24", kNone, 0x1.02b651bd7a2bdp+82},
  };
  for (const Case &c : cases) {
    const ParsedNumber expected{c.value, c.problem};
    const ParsedNumber reading = read(c.text);
    EXPECT_TRUE(sameReading(reading, expected))
        << '"' << c.text << "\": " << shown(reading) << ", not " << shown(expected);
    const ParsedNumber byStrtod = throughStrtod(c.text);
    EXPECT_TRUE(sameReading(byStrtod, expected)) << '"' << c.text << "\" through strtod: " << shown(byStrtod);
    // With a decimal comma, the same texts with their point a comma.
    const std::string withComma = withMarksSwapped(c.text);
    const ParsedNumber commaReading = read(withComma, DecimalMark::kComma);
    EXPECT_TRUE(sameReading(commaReading, expected))
        << '"' << withComma << "\" with a decimal comma: " << shown(commaReading) << ", not " << shown(expected);
  }
}

// A text is read with the one mark it is told, and no other: one that would
// read with the other mark, or without a thousands separator, is an error
// that says so.
TEST(NumberReading, EachDecimalMarkIsReadAloneAndNeverGuessed) {
  struct MarkCase {
    const char *text;
    DecimalMark mark;
    NumberProblem problem;
    double value;
  };
  constexpr DecimalMark kPoint = DecimalMark::kPoint;
  constexpr DecimalMark kComma = DecimalMark::kComma;
  const MarkCase cases[] = {
      // A decimal comma where a point is read.
      {"6,56", kPoint, kDecimalComma, 0.0},
      {",5", kPoint, kDecimalComma, 0.0},
      {"-1,5e3", kPoint, kDecimalComma, 0.0},
      {"+1,5", kPoint, kDecimalComma, 0.0},
      {"1,234", kPoint, kDecimalComma, 0.0},  // 1.234 with a decimal comma, or 1234: not read either way
      {"1,5x", kPoint, kNotANumber, 0.0},
      {"1,,5", kPoint, kNotANumber, 0.0},
      // Both marks: one of them separates thousands.
      {"1,234.5", kPoint, kThousandsSeparator, 0.0},
      {"1.234,5", kPoint, kThousandsSeparator, 0.0},
      {"-1,234,567.25", kPoint, kThousandsSeparator, 0.0},
      {"1.5,x", kPoint, kNotANumber, 0.0},
      // Read with a decimal comma.
      {"6,56", kComma, kNone, 6.56},
      {"0,1", kComma, kNone, 0.1},
      {"-0,5", kComma, kNone, -0.5},
      {"+1,5e3", kComma, kNone, 1500.0},
      {",5", kComma, kNone, 0.5},
      {"5,", kComma, kNone, 5.0},
      {"15", kComma, kNone, 15.0},
      {"1e5", kComma, kNone, 1e5},
      {"-inf", kComma, kNone, -kInfinity},
      {"nan", kComma, kNone, kNaN},
      {"1,7976931348623159e308", kComma, kOutOfRange, 0.0},
      {"1,5e-400", kComma, kTooSmall, 0.0},
      // A point alone with a decimal comma: a decimal point or a thousands
      // separator, never guessed.
      {"6.56", kComma, NumberProblem::kPointWithDecimalComma, 0.0},
      {"1.234", kComma, NumberProblem::kPointWithDecimalComma, 0.0},
      {"-1.5e3", kComma, NumberProblem::kPointWithDecimalComma, 0.0},
      // Points that only separate thousands, or beside a decimal comma.
      {"1.234,5", kComma, kThousandsSeparator, 0.0},
      {"-1.234.567", kComma, kThousandsSeparator, 0.0},
      {"1,234.5", kComma, kThousandsSeparator, 0.0},
      {"1.5x", kComma, kNotANumber, 0.0},
      {"1,5,5", kComma, kNotANumber, 0.0},
      {"", kComma, NumberProblem::kMissing, 0.0},
  };
  for (const MarkCase &c : cases) {
    const ParsedNumber expected{c.value, c.problem};
    const ParsedNumber reading = read(c.text, c.mark);
    EXPECT_TRUE(sameReading(reading, expected))
        << '"' << c.text << "\" with a decimal " << (c.mark == kComma ? "comma" : "point") << ": " << shown(reading)
        << ", not " << shown(expected);
  }
}

// Texts of the kinds a reader of decimals gets wrong, from one
// std::mt19937_64 (whose sequence the standard fixes) through arithmetic of
// our own, so that a seed gives the same texts everywhere.
class NumberTexts {
 public:
  explicit NumberTexts(std::uint64_t seed) : random_(seed) {}

  std::string next() {
    std::string text;
    switch (below(9)) {
      case 0:
      case 1:
        text = shortDecimal();
        break;
      case 2:
        text = roundTrip();
        break;
      case 3:
        text = nearTheQuickRoutesEdges();
        break;
      case 4:
        text = tie();
        break;
      case 5:
        text = nearTheEndsOfTheDoubles();
        break;
      case 6:
        text = anyDigits();
        break;
      case 7:
        text = sevenDigitsAtLargePowers();
        break;
      default:
        text = roundTripOfFewerDigits();
        break;
    }
    if (chance(8)) mutate(text);
    return withSomeSign(text);
  }

 private:
  std::uint64_t below(std::uint64_t n) { return random_() % n; }
  std::size_t index(std::size_t n) { return static_cast<std::size_t>(below(n)); }
  bool chance(std::uint64_t oneIn) { return below(oneIn) == 0; }
  int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low + 1))); }
  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + below(10));
    return text;
  }
  static std::string number(std::uint64_t n) { return std::to_string(n); }

  double finiteBits() {
    for (;;) {
      const double x = tavrel8_test::fromBits(random_());
      if (std::isfinite(x)) return x;
    }
  }

  // Digits with a point anywhere in or around them (or none), and maybe an
  // exponent: "0.0315", "12.", ".5", "7e-3".
  std::string withPointAndExponent(std::string text, int exponent) {
    const int point = between(-1, static_cast<int>(text.size()));
    if (point >= 0) text.insert(static_cast<std::size_t>(point), ".");
    if (exponent != 0 || chance(4)) {
      text += chance(2) ? 'e' : 'E';
      if (exponent >= 0 && chance(3)) text += '+';
      text += std::to_string(exponent);
    }
    return text;
  }

  std::string leadingAndTrailingZeros(std::string text) {
    if (chance(3)) text.insert(0, static_cast<std::size_t>(between(1, 25)), '0');
    if (chance(3) && text.find_first_of("eE") == std::string::npos) {
      if (text.find('.') == std::string::npos) text += '.';
      text.append(static_cast<std::size_t>(between(1, 25)), '0');
    }
    return text;
  }

  std::string shortDecimal() {
    const int exponent = chance(3) ? between(-30, 30) : 0;
    return leadingAndTrailingZeros(withPointAndExponent(digits(between(1, 9)), exponent));
  }

  // What %.17g writes of any finite double, subnormals included.
  std::string roundTrip() {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", finiteBits());
    return text;
  }

  std::string roundTripOfFewerDigits() {
    char text[40];
    const double x = chance(2) ? finiteBits() : std::ldexp(static_cast<double>(random_() >> 11), between(-120, 60));
    std::snprintf(text, sizeof text, chance(2) ? "%.*g" : "%.*e", between(1, 17), x);
    return text;
  }

  // Where a reader's quick routes end: digits just below, at and above 2^53,
  // 10^16, 10^19 and 2^63, and of 16 to 20 digits, times 10^-23 to 10^23.
  std::string nearTheQuickRoutesEdges() {
    static const std::uint64_t kEdges[] = {std::uint64_t{1} << 53, 10000000000000000, 10000000000000000000u,
                                           std::uint64_t{1} << 63};
    std::string mantissa;
    if (chance(2)) {
      const std::uint64_t edge = kEdges[below(sizeof kEdges / sizeof kEdges[0])];
      mantissa = number(edge - 3 + below(7));
    } else {
      mantissa = static_cast<char>('1' + below(9)) + digits(between(15, 19));
    }
    const int exponent = chance(2) ? between(-23, 23) : (chance(2) ? 22 : -22) + between(-1, 1);
    // The point anywhere keeps the digits and moves the exponent.
    return leadingAndTrailingZeros(withPointAndExponent(mantissa, exponent));
  }

  // Seven significant digits, as the absolute check rounds to, times 10^15
  // to 10^23 or their inverses: the product or quotient by an exact power of
  // ten rounds twice when computed in x87 extended precision.
  std::string sevenDigitsAtLargePowers() {
    const int magnitude = between(15, 23);
    return withPointAndExponent(static_cast<char>('1' + below(9)) + digits(6), chance(2) ? magnitude : -magnitude);
  }

  // Decimals exactly halfway between two doubles, and a last digit off:
  // m × 10^q with m × 5^q of 54 significant bits, the last one set, or m a
  // multiple of 5^n, times 2^j.
  std::string tie() {
    std::uint64_t power = 1;
    const int q = between(0, 22);
    for (int i = 0; i < q; ++i) power *= 5;
    const std::uint64_t lowest = ((std::uint64_t{1} << 53) + power - 1) / power;
    const std::uint64_t highest = ((std::uint64_t{1} << 54) - 1) / power;
    std::uint64_t odd = lowest + below(highest - lowest + 1);
    if (odd % 2 == 0) odd = odd == highest ? odd - 1 : odd + 1;
    std::string text;
    if (chance(2)) {
      // m = odd × 2^j below 10^19: above 2^53 the integer rounding sees it.
      std::uint64_t m = odd;
      for (int j = between(0, 10); j > 0 && m < 1000000000000000000u; --j) m *= 2;
      text = number(m) + "e" + std::to_string(q);
    } else {
      // 5^n × odd' × 2^j, read at 10^-n: a tie below one.
      const int n = between(1, 4);
      std::uint64_t m = (std::uint64_t{1} << 53) + ((random_() >> 12) | 1);  // odd, 54 bits
      for (int i = 0; i < n; ++i) m *= 5;
      text = number(m) + "e-" + std::to_string(n);
    }
    if (chance(3)) {
      // One more or one less in the last place.
      const std::size_t last = text.find('e') - 1;
      text[last] = static_cast<char>(text[last] == '9' ? '8' : text[last] + 1);
    }
    return text;
  }

  // Around the largest double and the midpoint above it, and around the
  // smallest subnormal and half of it.
  std::string nearTheEndsOfTheDoubles() {
    static const char *const kEnds[] = {"17976931348623157", "17976931348623158079", "49406564584124654",
                                        "24703282292062327", "24703282292062328",    "22250738585072014"};
    static const int kExponents[] = {308, 308, -324, -324, -324, -308};
    const std::size_t end = index(6);
    std::string text = kEnds[end];
    if (chance(2)) text += digits(between(1, 6));
    text.insert(1, ".");
    return text + "e" + std::to_string(kExponents[end] + between(-1, 1));
  }

  std::string anyDigits() {
    const int exponent = between(-400, 400);
    return withPointAndExponent(static_cast<char>('0' + below(10)) + digits(between(0, 30)), exponent);
  }

  // A character put in, changed or taken out.
  void mutate(std::string &text) {
    static const char kCharacters[] = "0123456789.eE+- xnaif,";
    const char c = kCharacters[below(sizeof kCharacters - 1)];
    const std::size_t at = index(text.size() + 1);
    switch (below(3)) {
      case 0:
        text.insert(at, 1, c);
        break;
      case 1:
        if (at < text.size()) text[at] = c;
        break;
      default:
        if (at < text.size()) text.erase(at, 1);
        break;
    }
  }

  std::string withSomeSign(const std::string &text) {
    static const char *const kSigns[] = {"", "", "", "-", "-", "+", "++", "+-", "-+", "--"};
    return kSigns[below(sizeof kSigns / sizeof kSigns[0])] + text;
  }

  std::mt19937_64 random_;
};

// Five million texts in an ordinary run; TAVREL8_NUMBER_TEXT_COUNT lowers it
// under an emulator, or raises it for a soak run.
constexpr std::uint64_t kTextsPerRun = 5000000;
// Enough failures to see a pattern, few enough to read.
constexpr int kReportedFailures = 10;

std::uint64_t textCount() {
  const char *text = std::getenv("TAVREL8_NUMBER_TEXT_COUNT");
  if (text == nullptr || *text == '\0') return kTextsPerRun;
  return std::strtoull(text, nullptr, 0);
}

// Each text with a point as its mark, and with its marks swapped with a
// decimal comma, reads as strtod reads the first.
TEST(NumberReading, GeneratedTextsWithEitherMarkReadAsStrtodReadsThem) {
  const std::uint64_t seed = tavrel8_test::runSeed();
  const std::uint64_t count = textCount();
  std::printf("seed %llu (TAVREL8_SEED), %llu texts (TAVREL8_NUMBER_TEXT_COUNT)\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(count));
  NumberTexts texts(seed);
  int failures = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string text = texts.next();
    const ParsedNumber expected = throughStrtod(text);
    const ParsedNumber reading = asStrtodTellsIt(read(text));
    if (!sameReading(reading, expected) && ++failures <= kReportedFailures) {
      ADD_FAILURE() << '"' << text << "\": " << shown(reading) << ", strtod " << shown(expected);
    }
    const std::string withComma = withMarksSwapped(text);
    const ParsedNumber commaReading = asStrtodTellsIt(read(withComma, DecimalMark::kComma));
    if (!sameReading(commaReading, expected) && ++failures <= kReportedFailures) {
      ADD_FAILURE() << '"' << withComma << "\" with a decimal comma: " << shown(commaReading) << ", strtod of \""
                    << text << "\" " << shown(expected);
    }
  }
  EXPECT_EQ(failures, 0) << "texts read otherwise than strtod reads them";
}

}  // namespace
}  // namespace tavrel8_check
