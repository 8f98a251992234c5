# Unity batches: which targets keep them and which sources stay out of them. Included after
# LinkGraph.cmake, whose _vexa_targets_below it uses.

# A static library links into a program only the object files something names (a file-scope hook
# initializer is filled only when its file is linked, and the release tests catch one that is not);
# an object of a unity batch would bring its neighbours along and hide that. The rule: such an
# initializer carries VEXA_LINKED_HOOK (platform/engine/HookSlot.h), and of the static libraries in
# VEXA_HOOK_LIBRARIES, which hold them, every source that starts a line with the marker compiles on
# its own while the rest is batched; every other static library (the generated tables, the rest of
# the platform, the test kits) is batched whole. The test static_library_batches fails when a batch
# object of a hook library holds the marker's section (a hook file batched, say a marker added
# without a new configure), or a batch object of another one holds any static initializer (a
# `_GLOBAL__sub_I_` symbol, listed with nm); linked_hooks_marked fails on a file-scope hook without
# the marker. The header-made initializers (inline statics, iostream) of a hook library's batches
# are harmless: nothing they run reaches beyond their own object. The fuzz build, which checks no
# linking, batches every library.
set(VEXA_HOOK_LIBRARIES vexa_game vexa_engine vexa_render vexa_content vexa_app)
function(vexa_static_library_batches)
  if(VEXA_FUZZ)
    return()
  endif()
  include(${PROJECT_SOURCE_DIR}/cmake/UnitySkip.cmake)
  set(alone)
  foreach(path IN LISTS VEXA_UNITY_SKIP_HOOK_BATCHES)
    list(APPEND alone ${PROJECT_SOURCE_DIR}/${path})
  endforeach()
  _vexa_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(batched)
  set(hooked)
  set(hook_dirs)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    if(NOT target IN_LIST VEXA_HOOK_LIBRARIES)
      list(APPEND batched $<TARGET_FILE:${target}>)
      continue()
    endif()
    list(APPEND hooked $<TARGET_FILE:${target}>)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE full)
      if(NOT full MATCHES "[.]cpp$" OR NOT EXISTS ${full})
        continue()
      endif()
      cmake_path(GET full PARENT_PATH parent)
      list(APPEND hook_dirs ${parent})
      file(STRINGS ${full} marked REGEX "^VEXA_LINKED_HOOK " LIMIT_COUNT 1)
      if(marked OR full IN_LIST alone)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
  if(batched OR hooked)
    add_test(NAME static_library_batches
             COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DREADELF=${CMAKE_READELF} "-DLIBRARIES=${batched}"
                     "-DHOOK_LIBRARIES=${hooked}" -P ${PROJECT_SOURCE_DIR}/cmake/tests/StaticBatches.cmake)
  endif()
  if(hook_dirs)
    list(REMOVE_DUPLICATES hook_dirs)
    add_test(NAME linked_hooks_marked
             COMMAND ${CMAKE_COMMAND} "-DDIRS=${hook_dirs}" -P ${PROJECT_SOURCE_DIR}/cmake/tests/LinkedHooks.cmake)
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
