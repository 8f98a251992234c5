// Marks a section object of a mesh combiner: never a combine source, and moved only by its
// combiner, never by a forward-region shift.
#pragma once
#include "platform/engine/Cloneable.h"
#include "platform/engine/Component.h"

namespace Vexa::Game::Components::RunnerPath {

class MeshCombinerSection final : public engine::Cloneable<MeshCombinerSection, engine::Component> {
public:
    bool operator==(const MeshCombinerSection&) const = default;
};

}  // namespace Vexa::Game::Components::RunnerPath
