// An upgrade button for one incremental property of the current era (income, water-jet XP):
// each press buys the next level for its cost-table price. The water-jet button also shows the
// presses left to the next evolver capacity and announces the XP on the event bus, which the
// evolver slider and the water gates follow. Levels are the incremental manager's.
#pragma once
#include <string>

#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "ui/framework/UIButton.h"

class DB_CurrencyBalance;
class DB_Incremental;
class DB_IncrementalProperty;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Components::Upgrade {

class UIButtonIncrementalProperty
    : public engine::Cloneable<UIButtonIncrementalProperty, Vexa::UI::Core::Components::Button::UIButton> {
public:
    DB_IncrementalProperty* PropertyRef() const;
    DB_Incremental* IncrementalTable() const;
    bool IsWaterJetXP() const;

    // The full refresh; the owner calls it (the button does not refresh itself when enabled).
    void Setup();
    // Click sound and haptic, then the click event; the click animation plays only on a purchase.
    void Press() override;
    void Increment();
    // The prestige rebuild's count-down of level, values, cost (and the water-jet's progress and
    // capacity) to the first level over the duration; the rebuild refreshes the button after it.
    tasks::Task<> DOPrestigeResetAnimationAsync(float _duration, tasks::CancellationToken _token);

    // Scene references; the property is set by its row name, resolved when first needed.
    std::string propertyName;
    engine::Ref<engine::Text> txtName, txtLevel, txtCost, txtComingSoon, txtCurrentValue, txtNextValue;
    engine::Ref<engine::Text> txtLevelProgress, txtCurrentLevel, txtNextLevel;
    engine::Ref<engine::Image> imgIcon, imgCurrency, imgShine, imgUpgrade;
    engine::Ref<engine::Image> imgEnabledBackground, imgDisabledBackground;
    engine::Ref<engine::GameObject> btnEnabled, btnDisabled;

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const UIButtonIncrementalProperty&) const = default;

private:
    float CurrentWaterJetXP() const;
    void UpdateWaterJetLevelProgress(float _xp);
    void UpdateThresholdLevelTexts(float _xp);
    void TriggerEvolverCapacityXPUpdateEvent(float _xp);

    mutable engine::Transient<DB_IncrementalProperty*> propertyRef{nullptr};
    engine::ScopedSubscription _clickSubscription;
    engine::ScopedSubscription _addSubscription, _spendSubscription;
};

}  // namespace Vexa::Game::UI::Components::Upgrade
