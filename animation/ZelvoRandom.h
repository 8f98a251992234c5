// The random numbers of animation clips (play chances, random values, shakes): a stream of their
// own, so that a clip played or skipped moves none of the game's seeded draws.
#pragma once
#include "platform/engine/Random.h"

namespace Qd::Zelvo::Runtime {

class ZelvoRandom {
public:
    static engine::RandomStream& Stream();
    // Seeded with the run's seed so a seeded run replays its animations too.
    static void InitState(int seed);
};

}  // namespace Qd::Zelvo::Runtime
