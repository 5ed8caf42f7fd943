// Where a route's code goes: a rarely taken route kept out of its caller, so
// that the common route stays a leaf without a stack frame, and a small
// function's callees inlined into it.
#ifndef TAVREL8_OUT_OF_LINE_H
#define TAVREL8_OUT_OF_LINE_H

#if defined(_MSC_VER) && !defined(__clang__)
#  define TAVREL8_OUT_OF_LINE __declspec(noinline)
#else
#  define TAVREL8_OUT_OF_LINE __attribute__((noinline))
#endif

// Every call the function makes inlined, its callees' too, but for those
// marked TAVREL8_OUT_OF_LINE. Nothing where the compiler has no such
// attribute: the code is the same, only its speed is not.
#if defined(__GNUC__) || defined(__clang__)
#  define TAVREL8_INLINE_CALLEES __attribute__((flatten))
#else
#  define TAVREL8_INLINE_CALLEES
#endif

#endif  // TAVREL8_OUT_OF_LINE_H
