// The conveyor strip beside the road: one upward-facing quad per span, the texture once per
// span, rebuilt from its forward-region offsets like the road.
#pragma once
#include <memory>

#include "game/level/ForwardRegionStrip.h"

namespace engine {
class Material;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath::Conveyor {

class ConveyorPathGenerator : public engine::Cloneable<ConveyorPathGenerator, ForwardRegionStrip> {
public:
    ConveyorPathGenerator() : Cloneable(10.f, true) {}

    void GenerateConveyorPath(float length);

    // Scene values (beside the strip's).
    engine::Material* Material = nullptr;

    bool operator==(const ConveyorPathGenerator&) const = default;

protected:
    void RebuildMesh(float pathLength) override;
};

}  // namespace Vexa::Game::Components::RunnerPath::Conveyor
