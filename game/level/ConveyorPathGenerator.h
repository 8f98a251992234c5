// The conveyor strip beside the road: one upward-facing quad per span, the texture once per
// span, rebuilt from its forward-region offsets like the road.
#pragma once
#include <memory>

#include "game/level/ForwardRegionStrip.h"

namespace engine {
class Material;
}  // namespace engine

namespace Vexa::Game::Components::RunnerPath::Conveyor {

class ConveyorPathGenerator : public ForwardRegionStrip {
public:
    ConveyorPathGenerator() : ForwardRegionStrip(10.f, true) {}

    void GenerateConveyorPath(float length);

    // Scene values (beside the strip's).
    engine::Material* Material = nullptr;

    std::unique_ptr<engine::Component> Clone() const override;

protected:
    void RebuildMesh(float pathLength) override;
};

}  // namespace Vexa::Game::Components::RunnerPath::Conveyor
