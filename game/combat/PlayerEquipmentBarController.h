// The player's equipment bar: the prestige damage label ("+12%"), shown once the prestige Damage
// stat has a level, opening after a short delay and counting up to its value; and the three
// references the weapon flight to the bar uses.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/SingletonManager.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components::Element {
class UIElement;
}

namespace Vexa::Game::Components {

class PlayerEquipmentBarController final
    : public engine::Cloneable<PlayerEquipmentBarController,
                               Core::Managers::SingletonManager<PlayerEquipmentBarController>> {
public:
    static constexpr float PRESTIGE_DAMAGE_OPEN_DELAY = 1.0f;
    static constexpr float PRESTIGE_DAMAGE_COUNT_UP_DURATION = 1.0f;

    // Visible while the prestige Damage stat row has a level above 0 (hidden without the row).
    void RefreshPrestigeDamageDisplay();
    // Opens, recounts or hides the label; cancels whatever runs.
    void SetPrestigeDamageLabelVisible(bool _visible);
    // The text at once, at the current value.
    void RefreshPrestigeDamageText();

    // "+{0}%" with the value rounded to the nearest integer, halves to even.
    static std::string FormatPrestigeDamage(float _value);
    // The prestige damage bonus in percent; 0 without a prestige manager.
    static float CurrentPrestigeDamageValue();

    float LastDisplayedValue() const { return prestigeDamageLastDisplayedValue; }
    bool LabelWasVisible() const { return prestigeDamageLabelWasVisible; }

    bool operator==(const PlayerEquipmentBarController&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> slotParent;
    engine::Ref<engine::GameObject> firstEquippedItemSlot;
    engine::Ref<engine::GameObject> firstEquippedItemDamageText;
    engine::Ref<::Vexa::UI::Core::Components::Element::UIElement> prestigeDamageLabel;
    engine::Ref<engine::Text> prestigeDamageText;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    tasks::Task<> DOShowPrestigeDamageLabelWithOpeningSequence(tasks::CancellationToken _token);
    // A negative start counts from the last displayed value; no target counts to the current one.
    tasks::Task<> RefreshPrestigeDamageTextWithCountUp(float _fromValue, std::optional<float> _toValue,
                                                       tasks::CancellationToken _token);
    tasks::CancellationToken AnimationToken() const;

    engine::Transient<float> prestigeDamageLastDisplayedValue{0.f};
    engine::Transient<bool> prestigeDamageLabelWasVisible{false};
    engine::Transient<std::optional<tasks::CancellationTokenSource>> prestigeDamageAnimationCts;
    engine::Transient<tasks::CancellationTokenSource> destroyCts;
};

}  // namespace Vexa::Game::Components
