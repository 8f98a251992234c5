// Gives the canvas on its object the camera of the chosen kind when created: the main camera,
// or the camera of the object tagged "UICamera".
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace Vexa::Core::Utilities {

class CanvasCameraSelector final : public engine::Behaviour {
public:
    enum class eCameraType { MainCamera = 0, UICamera = 1 };

    explicit CanvasCameraSelector(eCameraType type = eCameraType::MainCamera) : cameraType(type) {}

    eCameraType cameraType;

    engine::Camera* SelectedCamera() const;
    // Logs an error and leaves the canvas unchanged when the canvas or the camera is missing.
    void SetCamera();

    void Awake() override;

private:
    engine::Ref<engine::Canvas> canvas;
};

}  // namespace Vexa::Core::Utilities
