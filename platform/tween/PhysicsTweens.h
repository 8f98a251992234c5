// Tween shortcuts on rigid bodies: the body moves through MovePosition.
#pragma once
#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace engine {
class Rigidbody;
}

namespace tween {

// Moves the body to endValue in numJumps hops rising jumpPower above the straight line.
Tween DOJump(engine::Rigidbody* body, glm::vec3 endValue, float jumpPower, int numJumps, float duration);
Tween DOMove(engine::Rigidbody* body, glm::vec3 endValue, float duration);

}  // namespace tween
