/*
 * Turns the canvas to its world camera's viewing direction in a loop that each activation starts
 * and its cancelled token ends.
 */
#include "core/CanvasCameraLookAt.h"

#include "platform/canvas/Canvas.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Core::Utilities {

void CanvasCameraLookAt::Awake() { canvas = GetComponent<engine::Canvas>(); }

void CanvasCameraLookAt::OnEnable() {
    // The base call comes first because it sets up the source whose token the loop takes.
    MonoBehaviourAsync::OnEnable();
    FaceCamera(cts->Token()).Forget();
}

tasks::Task<> CanvasCameraLookAt::FaceCamera(tasks::CancellationToken token) {
    // Disabling cancels the token; the wait then throws before this component is touched again.
    while (!token.IsCancellationRequested() && engine::Application::isPlaying()) {
        engine::Camera* camera = canvas ? canvas->worldCamera() : nullptr;
        if (LookAtCamera && camera) {
            engine::Transform* own = canvas->transform();
            // Aiming one forward vector ahead of its own position copies the camera's direction,
            // wherever the canvas stands.
            own->LookAt(own->position() + camera->transform()->forward());
        }
        co_await tasks::Yield(tasks::ePlayerLoopTiming::EndOfFrame, token);
    }
}

}  // namespace Vexa::Core::Utilities
