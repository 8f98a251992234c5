#include "core/Utilities.h"

#include "core/AsyncTaskStarter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/sdk/Device.h"

namespace Vexa::Core::Utilities {

void Utilities::DelayedAction(float _duration, std::function<void()> _callback) {
    engine::GameObject* carrier = engine::GameObject::Create("DelayedAction");
    AsyncTaskStarter* starter = carrier ? carrier->AddComponent<AsyncTaskStarter>() : nullptr;
    if (!starter) {
        engine::Debug::LogError("Failed to create DelayedAction object.");
        return;
    }
    starter->DODelayedAction(std::move(_callback), _duration).Forget();
}

glm::vec3 Utilities::ConvertPosBetweenCameras(const engine::Camera* _sourceCamera, const engine::Camera* _targetCamera,
                                              const glm::vec3& _sourcePos) {
    return _targetCamera->ScreenToWorldPoint(_sourceCamera->WorldToScreenPoint(_sourcePos));
}

glm::vec3 Utilities::ConvertPosBetweenCameras(const engine::Camera* _sourceCamera, const engine::Camera* _targetCamera,
                                              const engine::Transform* _transform) {
    return ConvertPosBetweenCameras(_sourceCamera, _targetCamera, _transform->position());
}

std::string Utilities::GetAdvertisingId() { return GetAndroidAdvertiserId(); }

// The device's advertising id: empty, without a message, on a device that gives none.
std::string Utilities::GetAndroidAdvertiserId() { return sdk::Device::AdvertisingId(); }

}  // namespace Vexa::Core::Utilities
