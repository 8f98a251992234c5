# Hot paths of the core library: cached manager lookups, the on-screen log and the updater pass.
vexa_bench(core_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CoreBench.cpp LIBS vexa_game vexa_engine_testing)
