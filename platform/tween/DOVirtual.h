// Tweens of nothing but a value or a wait.
#pragma once
#include <functional>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace tween::DOVirtual {

// Calls onVirtualUpdate with the eased value from from to to on every update.
Tween Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);

// Calls callback after delay seconds; by default on unscaled time, so a paused game does not
// hold it.
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

}  // namespace tween::DOVirtual
