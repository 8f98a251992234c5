// Lays a player's timeline out from code, the way content builders author animations: clips on
// spans, actions on clips, and start and end values on interpolations.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include "animation/ZelvoClipWithTarget.h"
#include "animation/ZelvoInterpolation.h"
#include "animation/ZelvoPlayer.h"

namespace Qd::Zelvo::Runtime {

// A new clip of type C on [startTime, startTime + duration], appended in play order.
template <typename C, typename... Args>
C& AddZelvoClip(ZelvoPlayer& player, float startTime, float duration, std::string clipName = {}, Args&&... args) {
    auto clip = std::make_shared<C>(std::forward<Args>(args)...);
    clip->SetStartTime(startTime);
    clip->SetDuration(duration);
    if (!clipName.empty()) clip->SetClipName(std::move(clipName));
    C& ref = *clip;
    player.AddClip(std::move(clip));
    return ref;
}

// A new action of type A on a clip with targets, named after its kind, firing in group.
template <typename A>
A& AddZelvoAction(IZelvoComponentsManagerOwner& clip, ZelvoActionGroup group, bool isEnabled = true) {
    auto action = ZelvoAction::CreateInstance<A>(isEnabled, group);
    A& ref = *action;
    clip.ActionsManager().AddActionDirect(std::move(action));
    return ref;
}

// Fixed start and end values; no ease keeps the progress linear and unclamped.
template <typename T>
ZelvoInterpolation<T>& SetZelvoFromTo(ZelvoInterpolation<T>& interpolation, T zero, T one,
                                      std::optional<EaseData> ease = EaseData::GetDefault()) {
    interpolation.SetEnabled(true);
    interpolation.SetInterpolationType(ZelvoInterpolationType::FromZeroToOne);
    interpolation.SetZero(std::make_unique<ZelvoValue<T>>(zero));
    interpolation.SetOne(std::make_unique<ZelvoValue<T>>(one));
    interpolation.SetEase(std::move(ease));
    return interpolation;
}

// From each target's value at entry to one (FromCurrentToOne), or by one (FromCurrentByOne).
template <typename T>
ZelvoInterpolation<T>& SetZelvoFromCurrent(ZelvoInterpolation<T>& interpolation, ZelvoInterpolationType type, T one,
                                           std::optional<EaseData> ease = EaseData::GetDefault()) {
    interpolation.SetEnabled(true);
    interpolation.SetInterpolationType(type);
    interpolation.SetOne(std::make_unique<ZelvoValue<T>>(one));
    interpolation.SetEase(std::move(ease));
    return interpolation;
}

}  // namespace Qd::Zelvo::Runtime
