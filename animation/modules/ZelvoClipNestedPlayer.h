// Plays another player inside this clip's span: the nested timeline is stretched or squeezed onto
// the clip, and the outer player drives the nested clips directly (the nested player's own
// speed, time mode and loops play no part).
#pragma once
#include "animation/ZelvoClip.h"
#include "platform/engine/Ref.h"

namespace Qd::Zelvo::Modules {

using namespace Qd::Zelvo::Runtime;

class ZelvoClipNestedPlayer : public ZelvoClip {
public:
    ZelvoPlayer* NestedPlayer() const { return nestedPlayer.get(); }
    void SetNestedPlayer(ZelvoPlayer* player) { nestedPlayer = engine::Ref<ZelvoPlayer>(player); }

    bool HasError(std::string& error) const override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;
    void Exit() override;
    void Enter() override;
    std::type_index GetTargetType() const override;
    std::vector<engine::Object*> GetTargets() const override;

    // The nested timeline's time at this clip's time; a clip of duration 0 maps its progress.
    float NestedTime(float clipTime, float normalizedTime) const;

private:
    engine::Ref<ZelvoPlayer> nestedPlayer;
};

}  // namespace Qd::Zelvo::Modules
