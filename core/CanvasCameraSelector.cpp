/*
 * Looks up a camera by kind and assigns it to the canvas on the same object. Awake does this once;
 * a later change of cameraType takes effect only when SetCamera is called again.
 */
#include "core/CanvasCameraSelector.h"

#include "platform/canvas/Canvas.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace Vexa::Core::Utilities {

void CanvasCameraSelector::Awake() {
    canvas = GetComponent<engine::Canvas>();
    SetCamera();
}

engine::Camera* CanvasCameraSelector::SelectedCamera() const {
    switch (cameraType) {
        case eCameraType::MainCamera: return engine::Camera::main();
        case eCameraType::UICamera: {
            engine::GameObject* tagged = engine::SceneManager::FindWithTag("UICamera");
            // Null both when no object has the tag and when the tagged object has no Camera.
            return tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
        }
    }
    // Reached only by a cameraType outside the enum; SetCamera then logs the null.
    return nullptr;
}

void CanvasCameraSelector::SetCamera() {
    if (!canvas) {
        engine::Debug::LogError("CanvasCameraSelector: the Canvas component is missing; add a Canvas to this object.",
                                gameObject());
        return;
    }
    if (engine::Camera* camera = SelectedCamera()) canvas->SetWorldCamera(camera);
    else engine::Debug::LogError("Selected camera is null, please check the camera type.", gameObject());
}

}  // namespace Vexa::Core::Utilities
