cmake_minimum_required(VERSION 3.25)
# cmake -P with DIRS (the folders of the hook libraries' sources): fails on a file-scope initializer
# of the hooks' form (`const bool kHook = (Slot() = ..., true);` or `= [] { ... }();`, at the start
# of a line) that does not carry VEXA_LINKED_HOOK: unmarked, its file would share a batch of the
# static builds, and the release tests could no longer catch it left out of the program.
if(NOT DIRS)
  message(FATAL_ERROR "usage: cmake -DDIRS=dir1;dir2 -P LinkedHooks.cmake")
endif()
set(failures)
set(files 0)
foreach(dir IN LISTS DIRS)
  file(GLOB sources ${dir}/*.cpp)
  foreach(source IN LISTS sources)
    math(EXPR files "${files} + 1")
    file(STRINGS ${source} lines REGEX "^(\\[\\[[a-z_:, ]+\\]\\] *)*(static )?const bool [A-Za-z_0-9]+ *=( *[([].*)?$")
    # A line's semicolons split it in the list: the piece with the name is enough.
    foreach(line IN LISTS lines)
      if(line MATCHES "const bool ([A-Za-z_0-9]+)")
        list(APPEND failures "${source}: ${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/SourceCheckReport.cmake)
vexa_source_check_report("${failures}" ${files} "file-scope hooks without VEXA_LINKED_HOOK (platform/engine/HookSlot.h)"
                         "every file-scope hook marked")
