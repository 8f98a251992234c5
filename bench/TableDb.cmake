vexa_bench(tabledb_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TableDbBench.cpp LIBS vexa_data)
