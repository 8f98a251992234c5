// The countdown beside a regenerating currency's bar: the time to the next refill while the
// wallet refills it; hidden while the balance is at or above its maximum.
#pragma once
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "ui/framework/CountdownText.h"
#include "ui/framework/UIElement.h"

class DB_CurrencyRegeneration;

namespace engine {
class Text;
}

namespace Vexa::UI::Core::Components::ResourceBar {

class UIResourceBar;

class UIResourceRegenerationBar : public engine::Cloneable<UIResourceRegenerationBar, Element::UIElement> {
public:
    // Runs once per fixed step until cancelled (disable or destroy).
    tasks::Task<> DOUpdateTime();

    engine::Ref<UIResourceBar> resourceBar;
    engine::Ref<engine::Text> txtTime;

    DB_CurrencyRegeneration* RegenerationData() const { return regenerationData; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool operator==(const UIResourceRegenerationBar&) const = default;

private:
    void StopLoop();

    engine::Transient<tasks::CancellationTokenSource> cts;
    engine::Transient<DB_CurrencyRegeneration*> regenerationData{nullptr};
    engine::Transient<CountdownText> countdown;
};

}  // namespace Vexa::UI::Core::Components::ResourceBar
