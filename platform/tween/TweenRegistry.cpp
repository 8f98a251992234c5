#include "platform/tween/TweenRegistry.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"

namespace tween::detail {

TweenRegistry& TweenRegistry::Instance() {
    static TweenRegistry& registry = engine::ProcessState::Make<TweenRegistry>();
    return registry;
}

void TweenRegistry::EnsureHooks() {
    if (_hooked) return;
    _hooked = true;
    engine::App::AddHook(engine::ePhase::Tweens,
                         [] { Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); });
    engine::App::AddResetHook([] { Instance().Clear(); });
}

void TweenRegistry::Add(std::shared_ptr<TweenCore> core) {
    EnsureHooks();
    _tweens.push_back(std::move(core));
}

void TweenRegistry::Update(float scaledDt, float unscaledDt) {
    _updating = true;
    // Tweens created by callbacks during this pass join from the next frame; the cores stay put
    // while the vector grows, and nothing is erased before the pass ends.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
        const std::shared_ptr<TweenCore> held = _tweens[i];  // a callback may reset the registry
        TweenCore* t = held.get();
        if (t->killed || t->nested) continue;
        if ((t->hasLink && !t->link) || (t->hasOwner && !t->owner)) {
            t->Kill(false);
            continue;
        }
        if (!t->playing || t->complete) continue;
        float dt = t->unscaled ? unscaledDt : scaledDt;
        if (t->delayElapsed < t->delay) {
            t->delayElapsed += dt;
            if (t->delayElapsed < t->delay) continue;
            dt = t->delayElapsed - t->delay;
            t->delayElapsed = t->delay;
        }
        t->GotoElapsed(t->position + dt);
        if (t->complete && t->autoKill && !t->killed) t->Kill(false);
    }
    _updating = false;
    Compact();
}

void TweenRegistry::Compact() {
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

void TweenRegistry::Clear() {
    auto dropped = std::move(_tweens);
    _tweens.clear();
    // Sequences hold their children: release those links too so nothing outlives the reset.
    dropped.clear();
}

}  // namespace tween::detail
