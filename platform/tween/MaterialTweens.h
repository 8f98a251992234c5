// Tween shortcuts on materials: a colour by property name ("_Color" when none is given).
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace engine {
class Material;
}

namespace tween {

Tween DOColor(engine::Material* material, glm::vec4 endValue, float duration);
Tween DOColor(engine::Material* material, glm::vec4 endValue, std::string property, float duration);
Tween DOFade(engine::Material* material, float endValue, float duration);

}  // namespace tween
