// The 64 × 64-bit product, through both of its ways.
#include "wide_multiply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace tavrel8 {
namespace {

TEST(WideMultiply, GivesTheFullProductBothWays) {
  const std::uint64_t ones = ~std::uint64_t{0};
  const struct {
    std::uint64_t a;
    std::uint64_t b;
    WideProduct product;
  } cases[] = {
      {0, ones, {0, 0}},
      {1, ones, {0, ones}},
      {ones, ones, {ones - 1, 1}},                               // (2^64 - 1)^2 = 2^128 - 2^65 + 1
      {std::uint64_t{1} << 32, std::uint64_t{1} << 32, {1, 0}},  // a carry out of the low word
      {0xffffffffu, 0xffffffffu, {0, 0xfffffffe00000001u}},
      {0x8000000000000000u, 3, {1, 0x8000000000000000u}},
      {0x0123456789abcdefu, 0xfedcba9876543210u, {0x0121fa00ad77d742u, 0x2236d88fe5618cf0u}},
  };
  for (const auto &c : cases) {
    for (const WideProduct product : {multiplyWide(c.a, c.b), multiplyWidePortable(c.a, c.b)}) {
      EXPECT_EQ(product.high, c.product.high) << std::hex << c.a << " × " << c.b;
      EXPECT_EQ(product.low, c.product.low) << std::hex << c.a << " × " << c.b;
    }
  }
#if defined(__SIZEOF_INT128__)
  // Where the compiler's 128-bit product is the fast way, the halves agree
  // with it, on numbers of every length.
  std::mt19937_64 random(20261223);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t a = random() >> (random() % 64);
    const std::uint64_t b = random() >> (random() % 64);
    const WideProduct fast = multiplyWide(a, b);
    const WideProduct halves = multiplyWidePortable(a, b);
    ASSERT_TRUE(fast.high == halves.high && fast.low == halves.low) << std::hex << a << " × " << b;
  }
#endif
}

}  // namespace
}  // namespace tavrel8
