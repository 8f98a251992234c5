// One row of the prestige popup: a prestige stat's level, its value now and after the next level,
// the price, and the purchase when pressed. A stat that needs a higher tier shows a locked face.
// All rules belong to the prestige manager; a refused purchase raises exactly one toast.
#pragma once
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/framework/UIButton.h"

class DB_StatPrestige;
class DB_CurrencyBalance;
class DB_PrestigeTier;

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::Game::UI::Components::Upgrade {

class UIPrestigeButtonUpgradeProperty
    : public engine::Cloneable<UIPrestigeButtonUpgradeProperty, Vexa::UI::Core::Components::Button::UIButton> {
public:
    DB_StatPrestige* StatPrestigeRef() const { return statPrestigeRef; }
    void SetStatPrestigeRef(DB_StatPrestige* _stat) { statPrestigeRef = _stat; }

    void Setup();
    void Increment();
    void Press() override;

    // Set in the scene.
    DB_StatPrestige* statPrestigeRef = nullptr;
    engine::Ref<engine::Transform> unlockedContentTransform;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Text> txtCost;
    engine::Ref<engine::Text> txtComingSoon;
    engine::Ref<engine::Text> txtCurrentValue;
    engine::Ref<engine::Text> txtNextValue;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgCurrency;
    engine::Ref<engine::Transform> lockedContentTransform;
    engine::Ref<engine::Image> imgLockIcon;
    engine::Ref<engine::Text> txtUnlocksAtTier;
    std::vector<engine::Ref<engine::GameObject>> imgTierStars;
    engine::Ref<engine::GameObject> btn_Disable;
    engine::Ref<engine::GameObject> btn_Enable;

    void OnEnable() override;
    void OnDisable() override;

    bool operator==(const UIPrestigeButtonUpgradeProperty&) const = default;

private:
    engine::Routine DelayedSetup();
    void SetupFallbackState();
    void SetupUnlockedState(DB_StatPrestige* _statPrestige);
    void SetupLockedState(DB_StatPrestige* _statPrestige);
    void UpdateButtonStates();
    bool ShouldAddPercentage() const;
    void Unsubscribe();

    engine::Transient<engine::Coroutine> setupCoroutine{};
    engine::ScopedSubscription clickSubscription;
    engine::ScopedSubscription balanceAddSubscription, balanceSpendSubscription, statUpgradedSubscription,
        tierUpSubscription, levelUpSubscription;
};

}  // namespace Vexa::Game::UI::Components::Upgrade
