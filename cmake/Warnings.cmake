# Project-wide warning flags, applied to our own targets through ridcore_target().
add_library(ridcore_warnings INTERFACE)
target_compile_options(ridcore_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(RIDCORE_WERROR)
  target_compile_options(ridcore_warnings INTERFACE -Werror)
endif()

# Declares a library of this project: sources, public include root, warnings.
function(ridcore_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ridcore_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# Declares a GoogleTest executable and registers its tests with CTest.
# LOCK names a resource its tests hold exclusively (e.g. a fixed UDP port),
# so CTest never runs two tests holding it at once.
function(ridcore_test name)
  cmake_parse_arguments(ARG "" "LOCK" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main ridcore_warnings)
  if(ARG_LOCK)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 RESOURCE_LOCK ${ARG_LOCK})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# Declares a Google Benchmark executable (not run by CI).
function(ridcore_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main ridcore_warnings)
endfunction()
