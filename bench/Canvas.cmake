vexa_bench(canvas_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CanvasBench.cpp LIBS vexa_canvas vexa_engine_testing)
