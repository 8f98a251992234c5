# Unity batches: which targets keep them and which sources stay out of them. Included after
# LinkGraph.cmake, whose _vexa_targets_below it uses.

# A static library links into a program only the object files something names (a file-scope hook
# initializer is filled only when its file is linked, and the release tests catch one that is not);
# an object of a unity batch would bring its neighbours along and hide that. So the static libraries
# of the game build one object per source; the fuzz build, which checks no linking, keeps batches.
function(vexa_static_libraries_per_file)
  if(VEXA_FUZZ)
    return()
  endif()
  _vexa_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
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
