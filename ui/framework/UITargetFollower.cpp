#include "ui/framework/UITargetFollower.h"

#include "data/world/DB_CameraSettings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Helpers {

namespace {

// The camera of a camera-settings row's object; false when the row or its object is missing.
bool CameraOf(const DB_CameraSettings* row, engine::Ref<engine::Camera>& camera) {
    if (row == nullptr || row->Camera() == nullptr) return false;
    camera = row->Camera()->GetComponent<engine::Camera>();
    return true;
}

}  // namespace

void UITargetFollower::Start() {
    CameraOf(DB_CameraSettings::E_Main(), mainCamera);
    CameraOf(DB_CameraSettings::E_UI(), uiCamera);
}

void UITargetFollower::LateUpdate() {
    if (!trackedUIObject || !mainCamera || !uiCamera) return;
    const glm::vec3 screen = uiCamera->WorldToScreenPoint(trackedUIObject->position());
    transform()->SetPosition(mainCamera->ScreenToWorldPoint({screen.x, screen.y, zDistance}));
}

}  // namespace Vexa::Game::Helpers
