# Gear: opening 10,000 chests of the shipped Rare chest, and a quick merge over a full inventory.
vexa_bench(gear_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/GearBench.cpp LIBS vexa_game vexa_engine_testing)
