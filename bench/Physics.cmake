vexa_bench(physics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp LIBS vexa_physics vexa_engine_testing)
