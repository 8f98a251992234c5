# The autoplayer's fifteen- and sixty-level journeys: wall time, speed and peak memory.
vexa_bench(journey_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/JourneyBench.cpp LIBS vexa_app vexa_engine_testing)
