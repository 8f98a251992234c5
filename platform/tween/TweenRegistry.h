// The live top-level tweens and their per-frame update (the App Tweens phase, registered on first
// use, emptied by the harness's reset).
#pragma once
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace tween::detail {

class TweenRegistry {
public:
    static TweenRegistry& Instance();

    void Add(std::shared_ptr<TweenCore> core);
    // One frame: each playing tween advances by its frame time (scaled or not).
    void Update(float scaledDt, float unscaledDt);
    // Drops every tween without callbacks; waiting tasks are abandoned.
    void Clear();

    const std::vector<std::shared_ptr<TweenCore>>& tweens() const { return _tweens; }

private:
    void EnsureHooks();
    void Compact();

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    bool _hooked = false;
    bool _updating = false;
};

}  // namespace tween::detail
