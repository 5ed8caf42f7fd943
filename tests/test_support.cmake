# The test-only route through the C library that the library must agree with,
# the generators of the inputs they are compared on, and the benchmark's
# mixes of inputs: used by the tests, the benchmarks and the fuzz target.
include_guard(GLOBAL)

add_library(tavrel8_test_support STATIC
  "${CMAKE_CURRENT_LIST_DIR}/reference/c_library_route.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/agreement.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/benchmark_mixes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/boundary_inputs.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/generated_inputs.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/exact_print.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/plain_readings.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/readings.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/realistic_inputs.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/text_forms.cpp")
target_include_directories(tavrel8_test_support PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(tavrel8_test_support PUBLIC tavrel8_math::tavrel8_math)
# The library's C++17 stays inside it: its users need only C.
target_compile_features(tavrel8_test_support PUBLIC cxx_std_17)
tavrel8_strict_target(tavrel8_test_support)
