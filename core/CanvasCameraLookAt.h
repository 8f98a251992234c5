// Keeps a world-space canvas facing the way its camera looks, once per frame after all late
// updates, for as long as it is enabled.
#pragma once
#include "core/MonoBehaviourAsync.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"

namespace engine {
class Canvas;
}

namespace Vexa::Core::Utilities {

class CanvasCameraLookAt final : public MonoBehaviourAsync {
public:
    bool LookAtCamera = true;

    void Awake() override;

protected:
    void OnEnable() override;

private:
    tasks::Task<> FaceCamera(tasks::CancellationToken token);

    engine::Ref<engine::Canvas> canvas;
};

}  // namespace Vexa::Core::Utilities
