# Unity batches: which targets keep them and which sources stay out of them. Included after
# LinkGraph.cmake, whose _vexa_targets_below it uses.

# A static library links into a program only the object files something names (a file-scope hook
# initializer is filled only when its file is linked, and the release tests catch one that is not);
# an object of a unity batch would bring its neighbours along and hide that. The rule: the static
# libraries in VEXA_PER_FILE_LIBRARIES, whose sources have file-scope initializers (the hooks, the
# engine's start-up installs, the singletons' and screens' instance slots, file-scope callbacks),
# build one object per source; every other static library (the generated tables and the rest of
# the platform) compiles in batches, and the test static_library_batches fails when one of its
# batch objects holds a static initializer (a `_GLOBAL__sub_I_` symbol, listed with nm), so a
# file-scope initializer added to a batched library is caught. The fuzz build, which checks no
# linking, batches every library.
set(VEXA_PER_FILE_LIBRARIES vexa_game vexa_engine vexa_render vexa_content vexa_app)
function(vexa_static_libraries_per_file)
  if(VEXA_FUZZ)
    return()
  endif()
  _vexa_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(batched)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    if(target IN_LIST VEXA_PER_FILE_LIBRARIES)
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    else()
      get_target_property(unity ${target} UNITY_BUILD)
      if(unity)
        list(APPEND batched $<TARGET_FILE:${target}>)
      endif()
    endif()
  endforeach()
  if(batched)
    add_test(NAME static_library_batches
             COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DLIBRARIES=${batched}"
                     -P ${PROJECT_SOURCE_DIR}/cmake/tests/StaticBatches.cmake)
  endif()
endfunction()

# Gives the sources listed in cmake/UnitySkip.cmake SKIP_UNITY_BUILD_INCLUSION in every target
# that compiles them, and the batched targets their one warning change.
function(vexa_unity_skips)
  include(${PROJECT_SOURCE_DIR}/cmake/UnitySkip.cmake)
  set(skipped)
  foreach(path IN LISTS VEXA_UNITY_SKIP)
    list(APPEND skipped ${PROJECT_SOURCE_DIR}/${path})
  endforeach()
  _vexa_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    # In a batch every source is an included file, which GCC holds to the header rule that a type
    # of no linkage (a lambda's) must not be a member of a type with linkage; the per-file builds
    # keep the warning.
    get_target_property(unity ${target} UNITY_BUILD)
    if(unity AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE full)
      if(full IN_LIST skipped)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
