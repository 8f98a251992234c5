cmake_minimum_required(VERSION 3.25)
# cmake -P: the link-cycle check finds a made-up cycle, names only the libraries on it, and passes
# a graph without one.
include(${CMAKE_CURRENT_LIST_DIR}/../LinkGraph.cmake)

function(expect_cycle expected)
  vexa_link_cycle(found ${ARGN})
  list(SORT found)
  list(SORT expected)
  if(NOT "${found}" STREQUAL "${expected}")
    message(FATAL_ERROR "expected cycle [${expected}], found [${found}]")
  endif()
endfunction()

# A chain below a three-library cycle, and a program above it: only the three are named.
set(_vexa_deps_app ui)
set(_vexa_deps_ui game engine)
set(_vexa_deps_game shop engine)
set(_vexa_deps_shop ui data)
set(_vexa_deps_data engine)
set(_vexa_deps_engine)
expect_cycle("game;shop;ui" app ui game shop data engine)

# The same graph with the upward link gone, and a library that links itself.
set(_vexa_deps_shop data)
set(_vexa_deps_data engine data)
expect_cycle("" app ui game shop data engine)

# Two libraries linking each other.
set(_vexa_deps_a b)
set(_vexa_deps_b a)
expect_cycle("a;b" a b)
