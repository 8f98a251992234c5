# One write of the save file: the save image of a database with the shipped-size player state,
# through the temporary file and the rename.
vexa_bench(save_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SaveBench.cpp LIBS vexa_game vexa_engine_testing)
