# Precompiled headers. The standard library, and GoogleTest for the test binaries, are parsed
# once per build instead of once per file: two small targets build them and every area, test
# and program reuses theirs. Nothing of ours goes in: a game or engine header in the PCH would
# rebuild every file whenever it changed, and touching a core header (Transform.h) is exactly
# the case the PCH is here to make cheaper. Turn it off to check that each file includes what
# it uses.
option(KORVATH_PCH "Precompile the standard library and GoogleTest headers" ON)

# The headers most of the tree includes; rare or heavy ones (json, the libraries) stay out,
# since every file would pay to load them.
set(KORVATH_PCH_HEADERS
  <algorithm> <any> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <span>
  <string> <string_view> <system_error> <thread> <type_traits> <unordered_map> <utility>
  <variant> <vector>)

if(KORVATH_PCH)
  # A reused PCH is only taken by files compiled with the same macros. SDL's flags add
  # _REENTRANT to everything that links it; glibc reads it as a no-op next to the compiler's
  # _GNU_SOURCE, so every target gets it and one PCH serves them all.
  add_compile_definitions(_REENTRANT)
  file(WRITE ${CMAKE_BINARY_DIR}/korvath_pch/empty.cpp "")
  add_library(korvath_pch OBJECT ${CMAKE_BINARY_DIR}/korvath_pch/empty.cpp)
  target_precompile_headers(korvath_pch PRIVATE ${KORVATH_PCH_HEADERS})
  if(KORVATH_TESTS)
    add_library(korvath_test_pch OBJECT ${CMAKE_BINARY_DIR}/korvath_pch/empty.cpp)
    target_link_libraries(korvath_test_pch PRIVATE GTest::gtest)
    target_precompile_headers(korvath_test_pch PRIVATE ${KORVATH_PCH_HEADERS} <gtest/gtest.h>)
  endif()
endif()

# korvath_use_pch(TARGET [TEST]): the target reuses the shared PCH (the test one with TEST).
function(korvath_use_pch target)
  if(NOT KORVATH_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM korvath_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM korvath_pch)
  endif()
endfunction()

# korvath_area(NAME DIRS dir... [DEPS area...] [LIBS lib...] [TEST_LIBS lib...])
# Builds a static library from the .cpp files directly inside DIRS (not subfolders) and,
# when tests are on, a test binary test_NAME from the matching folders under tests/.
function(korvath_area name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS;LIBS;TEST_LIBS;INCLUDES" ${ARGN})
  set(srcs)
  set(tsrcs)
  foreach(d ${A_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
    string(REGEX REPLACE "^src/" "tests/" td ${d})
    file(GLOB t CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${td}/*.cpp)
    list(APPEND tsrcs ${t})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${A_INCLUDES})
    target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_LIBS})
    korvath_use_pch(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS} ${A_LIBS})
  endif()
  if(KORVATH_TESTS AND tsrcs)
    add_executable(test_${name} ${tsrcs})
    target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(test_${name} PRIVATE ${name} ${A_TEST_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    korvath_use_pch(test_${name} TEST)
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "KORVATH_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
