// One row of the era upgrade popup: a player stat with its level in the current era, its value
// now and after the next step and the step's price, bought on a press. A row tied to an era
// shows a locked face naming the timeline and era that unlock it until the player gets there.
// Levels and prices are the current era's upgrade track; the purchase is the upgrade manager's.
#pragma once
#include <string>

#include "platform/engine/Ref.h"
#include "ui/framework/UIButton.h"

class DB_CurrencyBalance;
class DB_Era;
class DB_StatsPlayerBase;
class DB_Timeline;
class DB_Upgrade;

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::Game::UI::Components::Upgrade {

class UIButtonUpgradeProperty
    : public engine::Cloneable<UIButtonUpgradeProperty, Vexa::UI::Core::Components::Button::UIButton> {
public:
    DB_StatsPlayerBase* StatRef() const;
    DB_Upgrade* UpgradeTable() const;
    // Era and timeline that unlock the card; none when unset.
    DB_Era* UnlockEra() const;
    DB_Timeline* UnlockTimeline() const;

    void Setup();
    // Click sound and haptic, then the click event; the click animation plays only on a purchase.
    void Press() override;
    bool IsCardLocked() const;
    static int GetEraIndexInTimeline(const DB_Timeline* _timeline, const DB_Era* _era);

    // Scene references; rows are set by name and resolved when first needed.
    std::string statName, unlockEraName, unlockTimelineName;
    engine::Ref<engine::Transform> unlockedContentTransform, lockedContentTransform;
    engine::Ref<engine::Text> txtName, txtLevel, txtCost, txtMax, txtMaxPrestigeLevel, txtCurrentValue, txtNextValue;
    engine::Ref<engine::Text> unlockedText;
    engine::Ref<engine::Image> imgIcon, imgCurrency;
    engine::Ref<engine::GameObject> btn_Disable, btn_Enable;

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const UIButtonUpgradeProperty&) const = default;

private:
    void UpdateButtonStates();
    bool ShouldAddPercentage() const;
    void Increment();

    engine::ScopedSubscription _clickSubscription;
    engine::ScopedSubscription _addSubscription, _spendSubscription, _prestigeSubscription;
};

}  // namespace Vexa::Game::UI::Components::Upgrade
