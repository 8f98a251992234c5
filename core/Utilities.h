// Static helpers: a delayed action on a self-destroying carrier object, moving a position
// between two cameras, a proportion, and the device's advertising id.
#pragma once
#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Vexa::Core::Utilities {

class Utilities {
public:
    // Runs _callback after _duration seconds of scaled game time on a new "DelayedAction"
    // object, which then destroys itself; disabling that object first cancels the action.
    static void DelayedAction(float _duration, std::function<void()> _callback);

    // The world position seen by the source camera at a screen point, turned back into a world
    // position by the target camera at the same depth.
    static glm::vec3 ConvertPosBetweenCameras(const engine::Camera* _sourceCamera, const engine::Camera* _targetCamera,
                                              const glm::vec3& _sourcePos);
    static glm::vec3 ConvertPosBetweenCameras(const engine::Camera* _sourceCamera, const engine::Camera* _targetCamera,
                                              const engine::Transform* _transform);

    // knownValue * knownReward / unknownValue.
    static double Proportion(double knownValue, double knownReward, double unknownValue) {
        return knownValue * knownReward / unknownValue;
    }

    // Empty on any failure; the ad manager treats an empty id as not a test device.
    static std::string GetAdvertisingId();
    static std::string GetAndroidAdvertiserId();
};

}  // namespace Vexa::Core::Utilities
