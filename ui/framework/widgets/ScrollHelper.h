// Scrolls a scroll view's content so that a target lands on a marker, and returns the list to
// the top each time its panel opens: the scroll view stays off while the panel's show
// animation plays, so it cannot move the content meanwhile.
#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
class ZelvoPlayerEvents;
}  // namespace Qd::Zelvo::Runtime

namespace Vexa::Game::UI::Shared {

class ScrollHelper : public engine::Cloneable<ScrollHelper> {
public:
    void ScrollToTargetObject(engine::RectTransform* targetObject);
    // Turns the scroll view off until the panel's show completes and puts the content at the top.
    void ScrollToTop();
    void SetPosition(glm::vec2 position);

    engine::ScrollRect* scrollRect() const { return _scrollRect.get(); }

    // Authored values.
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> animationPlayer;  // the panel's show animation
    engine::Ref<engine::RectTransform> scrollTargetReference;      // where a target should end up
    bool ScrollTopOnEnable = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const ScrollHelper&) const = default;

private:
    void OnAnimationComplete();

    engine::Transient<engine::Ref<engine::ScrollRect>> _scrollRect;  // found on Awake
    engine::ScopedSubscription _hook;
};

}  // namespace Vexa::Game::UI::Shared
