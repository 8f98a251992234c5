# The first shipped level played headless from its start to its end.
vexa_bench(level_play_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelPlayBench.cpp LIBS vexa_content vexa_engine_testing)
