// A stretch of road that a rail-slide zone takes the place of: start and end along the road
// (road frame z) and the height of the road's top after it. Lists are in road order; a null
// list pointer means "no list", which callers tell from an empty one.
#pragma once
#include <vector>

namespace Vexa::Game::Components::RunnerPath {

struct RailSlideGap {
    float startZ = 0.f;
    float endZ = 0.f;
    float baseYAfter = 0.f;
};

using RailSlideGapList = std::vector<RailSlideGap>;

}  // namespace Vexa::Game::Components::RunnerPath
