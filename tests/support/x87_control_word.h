// On 32-bit x86 the x87 unit's precision is whatever the host left: 53 bits
// on Windows by default, 64 bits on Linux, under Wine and in some hosts.
// Tests set it to show that a result does not depend on it.
#ifndef TAVREL8_TESTS_X87_CONTROL_WORD_H
#define TAVREL8_TESTS_X87_CONTROL_WORD_H

#if defined(__i386__) && defined(__GNUC__)
#  define TAVREL8_TEST_X87 1

namespace tavrel8_test {

// x87 control words with every exception masked and rounding to nearest,
// differing only in the precision field (bits 8-9): 53 and 64 bits.
constexpr unsigned short kDoublePrecision = 0x027F;
constexpr unsigned short kExtendedPrecision = 0x037F;

// Sets the x87 control word and restores the previous one.
class X87ControlWord {
 public:
  explicit X87ControlWord(unsigned short word) {
    __asm__ volatile("fnstcw %0" : "=m"(previous_));
    __asm__ volatile("fldcw %0" : : "m"(word));
  }
  ~X87ControlWord() { __asm__ volatile("fldcw %0" : : "m"(previous_)); }
  X87ControlWord(const X87ControlWord &) = delete;
  X87ControlWord &operator=(const X87ControlWord &) = delete;

 private:
  unsigned short previous_ = 0;
};

}  // namespace tavrel8_test

#endif
#endif  // TAVREL8_TESTS_X87_CONTROL_WORD_H
