# Frame cost of 10,000 running tweens (values, transforms, sequences).
vexa_bench(tween_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TweenBench.cpp LIBS vexa_tween)
