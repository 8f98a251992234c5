# The viewer's drawing of one frame of a level, on SDL's software renderer.
get_property(vexa_viewer GLOBAL PROPERTY VEXA_VIEWER)
if(vexa_viewer)
  vexa_bench(viewer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewerBench.cpp LIBS vexa_app vexa_engine_testing)
endif()
