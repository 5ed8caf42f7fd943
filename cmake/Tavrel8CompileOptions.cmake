# Compiler settings every target of the project shares.

# 32-bit x86, where double arithmetic may run on the x87 unit. Asked of the
# compiler: CMAKE_SYSTEM_PROCESSOR names the host's processor when a 32-bit
# build needs no toolchain file (gcc -m32, or an i686 compiler given as CXX).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#if !defined(__i386__) && !defined(_M_IX86)
#error not 32-bit x86
#endif
int main() { return 0; }
]] TAVREL8_TARGET_IS_X86_32)

# IEEE double arithmetic exactly as the code writes it: no contraction of a
# product and a sum into one fused multiply-add, no fast-math reordering, and
# SSE2 instead of x87 extended precision on 32-bit x86. The sources refuse to
# compile where the last two are wrong; contraction they cannot detect.
function(tavrel8_pin_floating_point target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /fp:precise)
  else()
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
    if(TAVREL8_TARGET_IS_X86_32)
      target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
    endif()
  endif()
endfunction()

function(tavrel8_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${TAVREL8_MATH_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wconversion -Wshadow -Wdouble-promotion
      $<$<BOOL:${TAVREL8_MATH_WARNINGS_AS_ERRORS}>:-Werror>)
  endif()
endfunction()

function(tavrel8_strict_target target)
  tavrel8_pin_floating_point(${target})
  tavrel8_set_warnings(${target})
endfunction()
