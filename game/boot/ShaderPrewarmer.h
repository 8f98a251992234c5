// Scene marker of the shader warm-up; the warm-up itself is a step of the start-up chain.
#pragma once
#include <memory>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"

namespace Vexa::Game::Managers {

class ShaderPrewarmer final
    : public engine::Cloneable<ShaderPrewarmer, Core::Managers::SingletonManager<ShaderPrewarmer>> {
public:
    bool operator==(const ShaderPrewarmer&) const = default;
};

}  // namespace Vexa::Game::Managers
