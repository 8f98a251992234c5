// A debug label with the renderer's batch and triangle counts, refreshed twice a second of real
// time (also while the game is paused).
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/render/RenderStats.h"

namespace engine {
class Text;
}

namespace Vexa::Game::Debugger {

class ProfilerRenderStatsLabel : public engine::Cloneable<ProfilerRenderStatsLabel> {
public:
    float UpdateFrequency = 0.5f;
    engine::Ref<engine::Text> text;

    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool operator==(const ProfilerRenderStatsLabel&) const = default;

private:
    engine::Transient<float> nextUpdate{0.f};
    engine::Transient<engine::RenderStatsRecorder> batchesRecorder;
    engine::Transient<engine::RenderStatsRecorder> trianglesRecorder;
};

}  // namespace Vexa::Game::Debugger
