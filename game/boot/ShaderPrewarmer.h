// Scene marker of the shader warm-up; the warm-up itself is a step of the start-up chain.
#pragma once
#include <memory>

#include "core/SingletonManager.h"

namespace Vexa::Game::Managers {

class ShaderPrewarmer final : public Core::Managers::SingletonManager<ShaderPrewarmer> {
public:
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ShaderPrewarmer>(); }
};

}  // namespace Vexa::Game::Managers
