// The event pass's banner button: shown while a slot runs, with the definition's icon and the
// slot's countdown; a hidden banner looks again once a second whether a slot has begun.
#pragma once
#include <cstdint>
#include "platform/engine/Ref.h"
#include "platform/engine/TimeSpan.h"
#include "ui/framework/UIButton.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace Vexa::Game::Managers::EventPass {
class EventPassManager;
}

namespace Vexa::Game::UI::Components::EventPass {

class UIEventPassBanner : public engine::Cloneable<UIEventPassBanner, Vexa::UI::Core::Components::Button::UIButton> {
public:
    void SubscribeManager();
    void UnsubscribeManager();
    void Refresh();
    void UpdateTimer();
    void OpenPopup();
    static std::string FormatRemaining(engine::TimeSpan remaining);

    bool WasVisible() const { return wasVisible; }

    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Image> bannerIcon;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool operator==(const UIEventPassBanner&) const = default;

private:
    engine::Transient<bool> wasVisible{false};
    engine::Transient<float> nextRetryTime{0.f};
    // Whole seconds last written; 64 bits, as a slot may last longer than an int of seconds.
    engine::Transient<std::int64_t> lastTimerSecond{-1};
    engine::Transient<engine::Ref<Managers::EventPass::EventPassManager>> subscribed;
    engine::ScopedSubscription progressSub, slotSub, premiumSub, clickSub;
};

}  // namespace Vexa::Game::UI::Components::EventPass
