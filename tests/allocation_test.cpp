// Neither check touches the heap. The test replaces malloc and its kin for
// the whole process (glibc lets a program interpose them and exports the
// originals as __libc_*), so an allocation anywhere under a call, in the
// library or in the C++ library it uses, is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "support/generated_inputs.h"
#include "tavrel8_math.h"

// The build says whether its sanitizers own malloc (TAVREL8_SANITIZE).
#if !defined(TAVREL8_SANITIZERS_OWN_MALLOC)
#  error "TAVREL8_SANITIZERS_OWN_MALLOC must be defined by the build"
#endif
#if !TAVREL8_SANITIZERS_OWN_MALLOC && defined(__GLIBC__)
#  define TAVREL8_TEST_OWN_MALLOC 1
#else
#  define TAVREL8_TEST_OWN_MALLOC 0
#endif

namespace {
std::atomic<long> allocations{0};
}

#if TAVREL8_TEST_OWN_MALLOC
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);

void *malloc(std::size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
void *realloc(void *pointer, std::size_t size) {
  ++allocations;
  return __libc_realloc(pointer, size);
}
void *memalign(std::size_t alignment, std::size_t size) {
  ++allocations;
  return __libc_memalign(alignment, size);
}
}
#endif

namespace tavrel8_test {
namespace {

constexpr int kInputs = 100000;

TEST(Allocation, NeitherCheckAllocates) {
  if (!TAVREL8_TEST_OWN_MALLOC) GTEST_SKIP() << "malloc cannot be replaced in this build";
  InputGenerator generate(runSeed());
  std::vector<AbsoluteInput> absolute;
  std::vector<PercentageInput> percentage;
  for (int i = 0; i < kInputs; ++i) {
    absolute.push_back(generate.absoluteInput());
    percentage.push_back(generate.percentageInput());
  }
  const long before = allocations.load();
  for (int i = 0; i < kInputs; ++i) {
    const AbsoluteInput &a = absolute[static_cast<std::size_t>(i)];
    const PercentageInput &p = percentage[static_cast<std::size_t>(i)];
    double deviation = 0.0;
    char limitText[TAVREL8_MATH_TEXT_CAPACITY], deviationText[TAVREL8_MATH_TEXT_CAPACITY];
    tavrel8Math_povCheckValueAbs(a.value, a.reference, a.limit, &deviation);
    tavrel8Math_povCheckValueProc(p.scale, p.reference, p.value, p.limitPercent, limitText, deviationText);
  }
  EXPECT_EQ(allocations.load() - before, 0);
  void *probe = std::malloc(16);  // the counter does see allocations
  std::free(probe);
  EXPECT_GT(allocations.load() - before, 0);
}

}  // namespace
}  // namespace tavrel8_test
