// Keeps a world-space object in front of the game camera exactly where a UI element shows on
// screen, after the frame's updates have moved both.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Vexa::Game::Helpers {

class UITargetFollower : public engine::Cloneable<UITargetFollower> {
public:
    engine::Ref<engine::Transform> trackedUIObject;
    float zDistance = 7.f;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> uiCamera;
    bool operator==(const UITargetFollower&) const = default;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace Vexa::Game::Helpers
