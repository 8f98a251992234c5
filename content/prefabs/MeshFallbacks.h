// Stand-in models for objects that have colliders but nothing drawn: a box over the collider,
// coloured by the nearest material above it or by the kind of object it belongs to, so that the
// road, squad, gates, giants, obstacles, piles and columns can be told apart on screen.
#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Collider;
class GameObject;
class Mesh;
}  // namespace engine

namespace content {

struct FallbackModel {
    std::shared_ptr<const engine::Mesh> mesh;  // a unit box centred on the origin
    glm::mat4 localToWorld{1.f};               // places the box over the collider
    glm::vec4 color{1.f};
};

// False when the collider's object (or a child) already draws a mesh, or the collider is off.
bool FallbackModelFor(const engine::Collider& collider, FallbackModel& out);

// The colour of an object's kind, read from its own and its parents' names ("Gate", "Giant", ...).
glm::vec4 KindColor(const engine::GameObject* go);

}  // namespace content
