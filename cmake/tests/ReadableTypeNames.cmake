cmake_minimum_required(VERSION 3.25)
# cmake -P with ROOT (the source tree) or DIRS (folders to scan): fails on a `typeid(...).name()`
# in a game or engine source outside tests. That name is the compiler's mangled one; a log line
# names a type through engine::DemangledTypeName (platform/engine/TypeName.h), the one place that
# may read it.
if(ROOT)
  file(GLOB_RECURSE sources ${ROOT}/*.cpp ${ROOT}/*.h)
  list(FILTER sources EXCLUDE REGEX "^${ROOT}/(build|cmake)/|/tests?/|/testing/")
elseif(DIRS)
  set(sources)
  foreach(dir IN LISTS DIRS)
    file(GLOB found ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
else()
  message(FATAL_ERROR "usage: cmake -DROOT=tree | -DDIRS=dir1;dir2 -P ReadableTypeNames.cmake")
endif()
set(failures)
list(LENGTH sources files)
foreach(source IN LISTS sources)
  if(source MATCHES "/platform/engine/Debug[.]cpp$")
    continue()  # the demangler itself
  endif()
  file(STRINGS ${source} lines REGEX "typeid\\(.*\\)[.]name\\(\\)")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND failures "${source}: ${line}")
  endforeach()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/SourceCheckReport.cmake)
vexa_source_check_report("${failures}" ${files} "mangled type names (use engine::DemangledTypeName)"
                         "no mangled type name")
