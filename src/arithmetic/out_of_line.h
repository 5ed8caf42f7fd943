// Keeps a rarely taken route out of its caller, so that the common route
// stays a leaf without a stack frame.
#ifndef TAVREL8_OUT_OF_LINE_H
#define TAVREL8_OUT_OF_LINE_H

#if defined(_MSC_VER) && !defined(__clang__)
#  define TAVREL8_OUT_OF_LINE __declspec(noinline)
#else
#  define TAVREL8_OUT_OF_LINE __attribute__((noinline))
#endif

#endif  // TAVREL8_OUT_OF_LINE_H
