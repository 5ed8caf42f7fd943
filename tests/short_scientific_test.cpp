// The "%3.1e" writer against the C library's printf, which glibc and
// mingw-w64 round correctly, over every decimal exponent of the doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "short_scientific.h"
#include "support/boundary_inputs.h"
#include "support/exact_print.h"
#include "support/generated_inputs.h"

namespace tavrel8_test {
namespace {

constexpr int kGeneratedInputs = 300000;
constexpr int kTieNeighbourUlps = 2;
constexpr int kNearTiesPerExponent = 8;
// The writer writes no terminator: bytes after the text keep this.
constexpr char kUntouched = '#';

// "" when x is written as printf writes it and nothing after the text is
// touched; else what went wrong.
std::string writingProblem(double x) {
  char written[32];
  std::memset(written, kUntouched, sizeof written);
  const char *end = tavrel8::writeShortScientific(x, written);
  const auto length = static_cast<std::size_t>(end - written);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%3.1e", x);
  if (std::isnan(x)) std::snprintf(expected, sizeof expected, "nan");
  const std::string got(written, length);
  if (got != expected) return exact(x) + ": " + quoted(got.c_str()) + ", printf " + quoted(expected);
  for (std::size_t i = length; i < sizeof written; ++i) {
    if (written[i] != kUntouched) return exact(x) + ": byte " + std::to_string(i) + " written after the text";
  }
  return {};
}

TEST(ShortScientific, WritesAsPrintfAtTiesOfEveryExponent) {
  forEachExactTie(2, 1, [](double tie) {
    for (const double x : withNeighbours(tie, kTieNeighbourUlps)) {
      ASSERT_EQ(writingProblem(x), "");
      ASSERT_EQ(writingProblem(-x), "");
    }
  });
  InputGenerator generate(runSeed());
  for (const double tie : nearTiesAtEveryExponent(2, kNearTiesPerExponent, generate)) {
    for (const double x : withNeighbours(tie, kTieNeighbourUlps)) {
      ASSERT_EQ(writingProblem(x), "");
      ASSERT_EQ(writingProblem(-x), "");
    }
  }
}

TEST(ShortScientific, WritesAsPrintfOnGeneratedDoubles) {
  InputGenerator generate(runSeed());
  for (int i = 0; i < kGeneratedInputs; ++i) {
    const double x = i % 2 == 0 ? generate.finiteBits() : generate.anyValue();
    ASSERT_EQ(writingProblem(x), "");
  }
}

TEST(ShortScientific, WritesTheEdgesOfTheDoubles) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double edges[] = {
      0.0,
      -0.0,  // "-0.0e+00" keeps its sign
      kInf,
      -kInf,  // "inf", "-inf"
      4.9e-324,
      -4.9e-324,                // the smallest subnormal: a three-digit exponent
      2.2250738585072014e-308,  // the smallest normal
      1.7976931348623157e308,   // the largest double
      9.95,
      9.96,
      99.5,  // two digits carried into the next decade
      1e-99,
      9.96e-100,
      1e100,
      9.96e99,  // the exponent's third digit
  };
  for (const double x : edges) {
    EXPECT_EQ(writingProblem(x), "");
    EXPECT_EQ(writingProblem(-x), "");
  }
}

// Every NaN, whatever its sign and payload, is "nan".
TEST(ShortScientific, WritesEveryNaNAsNan) {
  for (const std::uint64_t bits :
       {0x7ff8000000000000u, 0xfff8000000000000u, 0x7ff0000000000001u, 0xfff4000000000123u, 0x7fffffffffffffffu}) {
    char written[32];
    const char *end = tavrel8::writeShortScientific(fromBits(bits), written);
    EXPECT_EQ(std::string(written, static_cast<std::size_t>(end - written)), "nan") << std::hex << bits;
  }
}

}  // namespace
}  // namespace tavrel8_test
