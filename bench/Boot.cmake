# Start-up to the main menu on a fresh data folder and on one with a save, and one save write
# (new bytes, and the same again).
vexa_bench(boot_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/BootBench.cpp LIBS vexa_content vexa_engine_testing)
