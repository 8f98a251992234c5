# Run after a test program links (see vexa_test_packs in Vexa.cmake): lists its tests and writes
# the CTest file that runs them. Cheap tests run in packs of up to PACK cases, one process each,
# since starting a sanitized program costs more than most of its tests; the cases of the suites
# ALONE matches (a regular expression, "A|B") run one process each, started before the packs.
#
# -DTEST_EXECUTABLE= -DTEST_NAME= -DCTEST_FILE= -DPACK= -DALONE= -DTIMEOUT= -DCOST= -DLABELS=
# -DWORKING_DIRECTORY=
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                TIMEOUT 60
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE listing_errors
                RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_NAME}: listing its tests failed (${listed}):\n${listing}${listing_errors}")
endif()

# The listing: "Suite." lines, then "  Case" lines; typed and value-parameterised tests add a
# "  # ..." comment after the name.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite})
  elseif(line MATCHES "^  ([^ ]+)$" AND DEFINED suite)
    list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "# Written by cmake/TestPacks.cmake from ${TEST_NAME}'s listing.\n")
set(entries 0)
function(add_entry name filter cost)
  string(APPEND script "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
         "TIMEOUT ${TIMEOUT} COST ${cost}")
  if(LABELS)
    string(APPEND script " LABELS [==[${LABELS}]==]")
  endif()
  string(APPEND script ")\n")
  math(EXPR entries "${entries} + 1")
  set(script "${script}" PARENT_SCOPE)
  set(entries ${entries} PARENT_SCOPE)
endfunction()

# A pack is named by its suites ("A+B"; a suite split over packs as "A#2"), so that ctest -R
# finds them; its filter names whole suites as "A.*".
set(pack_names)
set(pack_filters)
set(pack_size 0)
function(close_pack)
  if(pack_size GREATER 0)
    list(JOIN pack_names "+" name)
    list(JOIN pack_filters ":" filter)
    add_entry("${name}" "${filter}" ${COST})
  endif()
  set(pack_names "" PARENT_SCOPE)
  set(pack_filters "" PARENT_SCOPE)
  set(pack_size 0 PARENT_SCOPE)
  set(script "${script}" PARENT_SCOPE)
  set(entries ${entries} PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
  if(ALONE AND suite MATCHES "^(${ALONE})$")
    math(EXPR cost "${COST} + 50")
    foreach(case IN LISTS cases_${suite})
      add_entry("${suite}.${case}" "${suite}.${case}" ${cost})
    endforeach()
    continue()
  endif()
  list(LENGTH cases_${suite} count)
  math(EXPR room "${PACK} - ${pack_size}")
  if(count GREATER room AND count LESS_EQUAL PACK)
    close_pack()
    set(room ${PACK})
  endif()
  if(count LESS_EQUAL room)
    list(APPEND pack_names "${suite}")
    list(APPEND pack_filters "${suite}.*")
    math(EXPR pack_size "${pack_size} + ${count}")
    continue()
  endif()
  # Bigger than a pack: its cases by name, over as many packs as they fill.
  set(part 1)
  set(named)
  foreach(case IN LISTS cases_${suite})
    list(APPEND named "${suite}.${case}")
    math(EXPR pack_size "${pack_size} + 1")
    if(pack_size GREATER_EQUAL PACK)
      list(APPEND pack_names "${suite}#${part}")
      list(JOIN named ":" filter)
      list(APPEND pack_filters "${filter}")
      close_pack()
      set(named)
      math(EXPR part "${part} + 1")
    endif()
  endforeach()
  if(named)
    list(APPEND pack_names "${suite}#${part}")
    list(JOIN named ":" filter)
    list(APPEND pack_filters "${filter}")
  endif()
endforeach()
close_pack()

if(entries EQUAL 0)
  message(FATAL_ERROR "${TEST_NAME}: no tests listed:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
