// What follows a prestige on screen. PrestigeAnimationHelper reacts to the first level load after
// it: fills the reached and next prestige level labels, clears the prestige flag, and offers the
// count-up of the pending currency into the wallet and the animated era-economy reset that the
// scene's presentation runs, with the tutorials set on it. PrestigeTierAnimationHelper closes the
// prestige popup on a tier-up and shows that tier's tutorial.
#pragma once
#include <cstdint>
#include <vector>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

class DB_PrestigeTier;

namespace engine {
class Text;
}  // namespace engine

class PrestigeAnimationHelper : public engine::Cloneable<PrestigeAnimationHelper, engine::Behaviour> {
public:
    static bool IsPrestigeTutorialPendingThisLoad();

    void OnLevelLoad(const Vexa::Core::EventPayload* _payload);
    void OnLevelStart(const Vexa::Core::EventPayload* _payload);
    void CheckAndUpdatePrestigeUI();

    // Run by the presentation after the load of a prestige.
    void AnimatePendingCurrency();
    void ResetProgressWithAnimation();
    void CheckAndShowTutorialAfterUpgrade();

    bool IsCountingUp() const { return currencyTween.IsActive(); }

    engine::Ref<engine::Text> txtCurrentPrestigeLevel;
    engine::Ref<engine::Text> txtNextPrestigeLevel;
    engine::Ref<engine::Text> txtPendingPrestigeCurrency;
    // Tutorial step conditions set in the scene: shown after a prestige, and once after the first.
    engine::Ref<engine::Behaviour> tutorialCondition;
    engine::Ref<engine::Behaviour> tutorialConditionAfterUpgrade;
    // The presentation set in the scene: after the load of a prestige, count the pending currency
    // into the wallet and reset the era economy.
    bool playPresentationOnLoad = true;

    bool operator==(const PrestigeAnimationHelper&) const = default;

    static void ResetStatics() { prestigePendingFrame = -1; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PayCountedCurrency(std::int64_t _target, std::int64_t _pendingRead);

    engine::Transient<tween::Tween> currencyTween;
    inline static int prestigePendingFrame = -1;
    engine::ScopedSubscription levelLoadListening, levelStartListening;  // last: the listeners use the members above
};

class PrestigeTierAnimationHelper : public engine::Cloneable<PrestigeTierAnimationHelper, engine::Behaviour> {
public:
    void OnTierUp(DB_PrestigeTier* _tier);

    // The tutorial step condition shown on reaching each tier, from tier 2 at index 1.
    std::vector<engine::Ref<engine::Behaviour>> tierUpgradeTutorials;

    bool operator==(const PrestigeTierAnimationHelper&) const = default;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ScopedSubscription tierUpSubscription;
};
