# Shared helpers for the module CMakeLists files.

set(VEXA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Woverloaded-virtual -Wshadow)
# GCC 12's -Wrestrict reports overlapping copies that cannot happen in std::string's
# "literal" + string once optimised (GCC bug 105329), all over the code: off in GCC 12
# optimised builds; the debug build, which never raises it falsely, keeps it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VEXA_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  if(VEXA_SANITIZE)
    list(APPEND VEXA_WARNINGS -Wno-restrict)  # built at -O1
  endif()
endif()
# At -O1 under AddressSanitizer GCC takes the library's own std::regex and std::function moves for
# reads of uninitialised memory; the release build keeps the warning.
if(VEXA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VEXA_WARNINGS -Wno-maybe-uninitialized)
endif()
# scripts/test builds with warnings as errors, so a new warning fails the run.
option(VEXA_WERROR "Treat warnings as errors" OFF)
if(VEXA_WERROR)
  list(APPEND VEXA_WARNINGS -Werror)
endif()

# The test programs' own sources (not the game's libraries) stay unoptimised in the sanitizer
# build and at -O1 in the optimised builds: they compile a third (a quarter) faster, and a test's
# time goes into the libraries, which keep their level. Not -O0 in the optimised builds: the tests
# that check every frame of a play (KeptLists) run three times longer in their own code there.
set(VEXA_TEST_OPTIONS ${VEXA_WARNINGS})
if(VEXA_SANITIZE)
  list(APPEND VEXA_TEST_OPTIONS -O0)
else()
  list(APPEND VEXA_TEST_OPTIONS $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
endif()

# A test's time-out in seconds: two minutes, five times that under the sanitizers, which run the
# longer plays several times slower. vexa_test_timeout(VAR SECONDS) scales other time-outs alike.
set(VEXA_TEST_TIME_FACTOR 1)
if(VEXA_SANITIZE)
  set(VEXA_TEST_TIME_FACTOR 5)
endif()
function(vexa_test_timeout var seconds)
  math(EXPR scaled "${seconds} * ${VEXA_TEST_TIME_FACTOR}")
  set(${var} ${scaled} PARENT_SCOPE)
endfunction()
vexa_test_timeout(VEXA_TEST_TIMEOUT 120)

# vexa_module(NAME DIRS dir... [DEPS lib...])
# A library (VEXA_LIBRARY_KIND) of every .cpp directly in the given folders (tests/ excluded).
function(vexa_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    # The test kits (*_testing) stay static: they build on GoogleTest, which every test program
    # links itself.
    set(kind ${VEXA_LIBRARY_KIND})
    if(name MATCHES "_testing$")
      set(kind STATIC)
    endif()
    add_library(${name} ${kind} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    set(scope INTERFACE)
  endif()
  if(sources)
    target_compile_options(${name} PRIVATE ${VEXA_WARNINGS})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_DEPS})
  endif()
endfunction()

# vexa_game_sources(DIRS dir...)
# Adds every .cpp directly in the given folders (tests/ excluded) to vexa_game, the one library of
# the game's own code: core/ makes it, animation/, ui/, game/, shop/, services/ and events/ add
# their folders. Their managers call each other through Instance() both ways, which one library
# links without repeating archives.
function(vexa_game_sources)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    target_sources(vexa_game PRIVATE ${found})
  endforeach()
endfunction()

# vexa_tests(NAME DIR dir [LIBS lib...] [COST n] [ALONE suite...])
# One GoogleTest binary of every .cpp in DIR, registered with CTest (vexa_test_packs). A parallel
# run starts tests of a higher COST first (long plays), so that they do not end the run alone.
function(vexa_tests name)
  cmake_parse_arguments(ARG "" "DIR;COST" "LIBS;ALONE" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${VEXA_TEST_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  vexa_test_packs(${name} COST ${ARG_COST} ALONE ${ARG_ALONE})
endfunction()

# Cases per CTest entry: a sanitized test program takes a third of a second of CPU to start and
# exit, more than most of its tests.
set(VEXA_TEST_PACK 24 CACHE STRING "GoogleTest cases run in one process by CTest")

# vexa_test_packs(TARGET [ALONE suite...] [TIMEOUT s] [COST n] [LABELS label])
# Registers the GoogleTest program TARGET with CTest, listed once it links (cmake/TestPacks.cmake):
# its cases in packs of VEXA_TEST_PACK, one process each; the cases of the ALONE suites (the long
# plays: regular expressions) one process each. A failing pack's output names the failed cases.
function(vexa_test_packs target)
  cmake_parse_arguments(ARG "" "TIMEOUT;COST;LABELS" "ALONE" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${VEXA_TEST_TIMEOUT})
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  string(JOIN "|" alone ${ARG_ALONE})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_packs")
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}.cmake"
    COMMAND "${CMAKE_COMMAND}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>" -D "TEST_NAME=${target}"
            -D "CTEST_FILE=${base}.cmake" -D "PACK=${VEXA_TEST_PACK}" -D "ALONE=${alone}"
            -D "TIMEOUT=${ARG_TIMEOUT}" -D "COST=${ARG_COST}" -D "LABELS=${ARG_LABELS}"
            -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
            -P "${PROJECT_SOURCE_DIR}/cmake/TestPacks.cmake"
    VERBATIM)
  file(WRITE "${base}_include.cmake"
       "if(EXISTS \"${base}.cmake\")\n  include(\"${base}.cmake\")\nelse()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# vexa_bench(NAME SOURCES src... LIBS lib...)
function(vexa_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VEXA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
