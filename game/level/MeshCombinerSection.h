// Marks a section object of a mesh combiner: never a combine source, and moved only by its
// combiner, never by a forward-region shift.
#pragma once
#include <memory>

#include "platform/engine/Component.h"

namespace Vexa::Game::Components::RunnerPath {

class MeshCombinerSection final : public engine::Component {
public:
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<MeshCombinerSection>(); }
};

}  // namespace Vexa::Game::Components::RunnerPath
