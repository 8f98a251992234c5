// Small vector helpers shared by the weapon and the bullet.
#pragma once
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Vexa::Game::Components::Bullets {

// The rotation whose forward (+Z) is the direction, as Transform::LookAt turns an object.
inline glm::quat LookRotation(const glm::vec3& _forward, const glm::vec3& _up = glm::vec3(0, 1, 0)) {
    if (glm::dot(_forward, _forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(_forward);
    glm::vec3 r = glm::cross(_up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

// Normalised, or zero when shorter than 0.00001.
inline glm::vec3 SafeNormalize(const glm::vec3& _v) {
    const float length = glm::length(_v);
    return length < 0.00001f ? glm::vec3(0.f) : _v / length;
}

}  // namespace Vexa::Game::Components::Bullets
