# Which sanitizers a build has, decided once by TAVREL8_SANITIZE and turned
# here into the flags of every program and library the build compiles (the
# GoogleTest built from source and the consumers the tests compile among
# them, which must carry the same runtime):
#   address,undefined  AddressSanitizer and UndefinedBehaviorSanitizer
#   thread             ThreadSanitizer
#   fuzzer             the fuzz build: address,undefined, and the coverage
#                      libFuzzer reads; the fuzz targets link libFuzzer itself
#   (empty)            none
# Sets for the tests:
#   TAVREL8_SANITIZED              a sanitizer runtime is in every program
#   TAVREL8_SANITIZERS_OWN_MALLOC  that runtime replaces malloc and its kin
include_guard(GLOBAL)

set(TAVREL8_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined, thread, fuzzer or empty")
set(tavrel8_sanitizer_sets "" "address,undefined" "thread" "fuzzer")
set_property(CACHE TAVREL8_SANITIZE PROPERTY STRINGS ${tavrel8_sanitizer_sets})
if(NOT TAVREL8_SANITIZE IN_LIST tavrel8_sanitizer_sets)
  message(FATAL_ERROR "TAVREL8_SANITIZE is '${TAVREL8_SANITIZE}', not one of: address,undefined, thread, fuzzer or empty")
endif()

set(TAVREL8_SANITIZED OFF)
set(TAVREL8_SANITIZERS_OWN_MALLOC OFF)
if(TAVREL8_SANITIZE STREQUAL "")
  return()
endif()
if(MSVC)
  message(FATAL_ERROR "TAVREL8_SANITIZE needs GCC or Clang")
endif()

if(TAVREL8_SANITIZE STREQUAL "thread")
  set(tavrel8_sanitizer_runtimes thread)
  set(tavrel8_sanitizer_flags "-fsanitize=thread")
else()
  set(tavrel8_sanitizer_runtimes address,undefined)
  # A double converted to an integer it does not fit is undefined, and the
  # rounding converts doubles to integers; "undefined" leaves that check out.
  set(tavrel8_sanitizer_checks address,undefined,float-cast-overflow)
  if(TAVREL8_SANITIZE STREQUAL "fuzzer")
    # Coverage for the fuzzer in every object, without libFuzzer's main.
    set(tavrel8_sanitizer_checks fuzzer-no-link,${tavrel8_sanitizer_checks})
  endif()
  # A finding ends the run instead of scrolling past.
  set(tavrel8_sanitizer_flags "-fsanitize=${tavrel8_sanitizer_checks} -fno-sanitize-recover=all")
endif()
# Whole stacks in the reports.
string(APPEND tavrel8_sanitizer_flags " -fno-omit-frame-pointer")

foreach(language C CXX)
  string(APPEND CMAKE_${language}_FLAGS " ${tavrel8_sanitizer_flags}")
endforeach()
foreach(kind EXE SHARED)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " -fsanitize=${tavrel8_sanitizer_runtimes}")
endforeach()

set(TAVREL8_SANITIZED ON)
# UndefinedBehaviorSanitizer alone would leave malloc alone; every set here
# has AddressSanitizer or ThreadSanitizer.
set(TAVREL8_SANITIZERS_OWN_MALLOC ON)
