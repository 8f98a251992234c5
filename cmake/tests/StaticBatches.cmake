cmake_minimum_required(VERSION 3.25)
# cmake -P with NM, READELF, LIBRARIES (static libraries batched whole) and HOOK_LIBRARIES (static
# libraries whose hook files compile on their own, see cmake/Unity.cmake): fails when an object of
# a batch of LIBRARIES holds a static initializer, which would run in every program that links any
# neighbour of its file, or an object of a batch of HOOK_LIBRARIES holds a marked hook
# (VEXA_LINKED_HOOK's section), which would be filled wherever a neighbour is linked. Names the
# batch and the sources it includes.
if(NOT NM OR NOT READELF OR (NOT LIBRARIES AND NOT HOOK_LIBRARIES))
  message(FATAL_ERROR "usage: cmake -DNM=nm -DREADELF=readelf -DLIBRARIES=a.a;b.a -DHOOK_LIBRARIES=c.a \
-P StaticBatches.cmake")
endif()
set(batches 0)
set(failures)

# Sets var to the #include lines of a batch's source, CMakeFiles/<target>.dir/Unity/<batch> beside
# the library.
function(batch_includes library batch var)
  get_filename_component(dir ${library} DIRECTORY)
  get_filename_component(name ${library} NAME_WE)
  string(REGEX REPLACE "^lib" "" target ${name})
  set(included "")
  set(unity_file ${dir}/CMakeFiles/${target}.dir/Unity/${batch})
  if(EXISTS ${unity_file})
    file(STRINGS ${unity_file} includes REGEX "^#include")
    list(JOIN includes "\n    " included)
  endif()
  set(${var} "${target}: ${batch}.o" PARENT_SCOPE)
  set(${var}_includes "${included}" PARENT_SCOPE)
endfunction()

foreach(library IN LISTS LIBRARIES HOOK_LIBRARIES)
  if(NOT EXISTS ${library})
    message(FATAL_ERROR "${library} is not built")
  endif()
endforeach()

foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${NM} -A --defined-only ${library} OUTPUT_VARIABLE symbols ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} ${library} failed: ${errors}")
  endif()
  string(REGEX MATCHALL "[^\n]*:unity_[0-9]+_cxx\\.cxx\\.o:[^\n]*" lines "${symbols}")
  set(seen)
  foreach(line IN LISTS lines)
    string(REGEX MATCH ":(unity_[0-9]+_cxx\\.cxx)\\.o:" _ "${line}")
    set(batch ${CMAKE_MATCH_1})
    if(NOT batch IN_LIST seen)
      list(APPEND seen ${batch})
      math(EXPR batches "${batches} + 1")
    endif()
    if(NOT line MATCHES " _GLOBAL__sub_I_")
      continue()
    endif()
    batch_includes(${library} ${batch} where)
    list(APPEND failures "${where} holds a static initializer; one of its sources has a file-scope \
initializer:\n    ${where_includes}\nMove the initializer into a function its class calls, or, for a \
hook, mark it VEXA_LINKED_HOOK in a library of VEXA_HOOK_LIBRARIES (cmake/Unity.cmake).")
  endforeach()
endforeach()

# readelf -S on an archive prints "File: lib.a(member.o)" before each member's sections.
foreach(library IN LISTS HOOK_LIBRARIES)
  execute_process(COMMAND ${READELF} -SW ${library} OUTPUT_VARIABLE sections ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} ${library} failed: ${errors}")
  endif()
  string(REGEX MATCHALL "File: [^\n]*|\\] \\.vexa_linked_hook " lines "${sections}")
  set(batch "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^File: ")
      set(batch "")
      if(line MATCHES "\\((unity_[0-9]+_cxx\\.cxx)\\.o\\)$")
        set(batch ${CMAKE_MATCH_1})
        math(EXPR batches "${batches} + 1")
      endif()
      continue()
    endif()
    # A section of the member named last; one of a file compiled on its own is as it should be.
    if(batch STREQUAL "")
      continue()
    endif()
    batch_includes(${library} ${batch} where)
    list(APPEND failures "${where} holds a linked hook (VEXA_LINKED_HOOK), which its file's neighbours \
would fill:\n    ${where_includes}\nConfigure again (cmake/Unity.cmake compiles a marked file on its own).")
  endforeach()
endforeach()
if(failures)
  list(REMOVE_DUPLICATES failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
if(batches EQUAL 0)
  message(FATAL_ERROR "no unity batch object in ${LIBRARIES} ${HOOK_LIBRARIES}")
endif()
message(STATUS "${batches} batch objects, none with a static initializer or a linked hook")
