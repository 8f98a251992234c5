// Tween shortcuts on transforms. Each targets its transform (for Kill(target)); link it to its
// object with SetLink when it must die with it. A transform destroyed mid-tween is skipped.
#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/Tween.h"

namespace engine {
class Transform;
}

namespace tween {

// Fast: each Euler axis turns the shorter way (never a full turn). FastBeyond360: the Euler
// angles move straight to the end values, full turns included. WorldAxisAdd / LocalAxisAdd: the
// end value is an Euler turn added to the start rotation about the world / the local axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

enum class PathType { Linear, CatmullRom };

Tween DOMove(engine::Transform* transform, glm::vec3 endValue, float duration);
Tween DOMoveX(engine::Transform* transform, float endValue, float duration);
Tween DOMoveY(engine::Transform* transform, float endValue, float duration);
Tween DOMoveZ(engine::Transform* transform, float endValue, float duration);
Tween DOLocalMove(engine::Transform* transform, glm::vec3 endValue, float duration);
Tween DOLocalMoveX(engine::Transform* transform, float endValue, float duration);
Tween DOLocalMoveY(engine::Transform* transform, float endValue, float duration);
Tween DOLocalMoveZ(engine::Transform* transform, float endValue, float duration);

// Local scale.
Tween DOScale(engine::Transform* transform, glm::vec3 endValue, float duration);
Tween DOScale(engine::Transform* transform, float endValue, float duration);

// Euler angles in degrees.
Tween DORotate(engine::Transform* transform, glm::vec3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(engine::Transform* transform, glm::vec3 endValue, float duration,
                    RotateMode mode = RotateMode::Fast);
// The shortest way to an orientation.
Tween DORotateQuaternion(engine::Transform* transform, glm::quat endValue, float duration);
Tween DOLocalRotateQuaternion(engine::Transform* transform, glm::quat endValue, float duration);

// Swings away by punch and back, vibrato swings in all, each elasticity (0..1) times as far on
// the other side as the swing before; ends where it started. Position and rotation are local.
Tween DOPunchScale(engine::Transform* transform, glm::vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1.f);
Tween DOPunchPosition(engine::Transform* transform, glm::vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);
Tween DOPunchRotation(engine::Transform* transform, glm::vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);

// Shakes the local position (or scale, or Euler angles) around its start: vibrato shakes a
// second within strength per axis; randomness (0..180 degrees) is how far each shake's
// direction may turn from the opposite of the one before; fadeOut lets the shakes die down.
// Ends where it started. Random draws come from engine::Random (seeded runs repeat).
Tween DOShakePosition(engine::Transform* transform, float duration, glm::vec3 strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakePosition(engine::Transform* transform, float duration, float strength = 1.f, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakeScale(engine::Transform* transform, float duration, glm::vec3 strength, int vibrato = 10,
                   float randomness = 90.f, bool fadeOut = true);
Tween DOShakeRotation(engine::Transform* transform, float duration, glm::vec3 strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);

// Moves to endValue in numJumps hops rising jumpPower above the straight line; the ease shapes
// the progress along the way.
Tween DOJump(engine::Transform* transform, glm::vec3 endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(engine::Transform* transform, glm::vec3 endValue, float jumpPower, int numJumps, float duration);

// Through the waypoints from the current position at an even speed; resolution is the number
// of samples per segment used to measure a curved path.
Tween DOPath(engine::Transform* transform, std::vector<glm::vec3> waypoints, float duration,
             PathType pathType = PathType::Linear, int resolution = 10);
Tween DOLocalPath(engine::Transform* transform, std::vector<glm::vec3> waypoints, float duration,
                  PathType pathType = PathType::Linear, int resolution = 10);

// Kills the transform's tweens (those that target it).
int DOKill(engine::Transform* transform, bool complete = false);

}  // namespace tween
