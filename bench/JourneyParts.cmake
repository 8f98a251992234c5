# The journey's menu visits, level builds and prestige rebuilds, each timed on its own.
vexa_bench(journey_parts_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/JourneyPartsBench.cpp LIBS vexa_app vexa_engine_testing)
