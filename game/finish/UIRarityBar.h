// The run screen's rarity bar: the zone's skill experience as a fill with five rarity steps,
// the cycle record of the highest rarity reached per bar cycle, and the fades between zones.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "game/finish/RarityCycleRecord.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Transform;
class Image;
class RectTransform;
}  // namespace engine

class DB_WaterJets;
class RarityCard;
class UIRarityAnimationCardController;

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::UI::Core::Components::ResourceBar {
class UIResourceBarVFX;
}

namespace Vexa::Game::UI::Components {

class UIRarityBar final : public engine::Behaviour {
public:
    // Fill and cycles.
    void UpdateBar(float fillAmount);
    void ApplyFillImmediate(float fillAmount);
    void ResetBar();
    std::map<int, int> GetEarnedCardsByCycle() const { return cycles.GetEarnedCardsByCycle(); }
    void ClearEarnedCardsTracking() { cycles.ClearEarnedCardsTracking(); }
    int GetReachedRarityIndex() const { return cycles.GetReachedRarityIndex(); }

    // Fades.
    void Show(float delay);
    void Hide(float delay, std::function<void()> onComplete);

    // Sends each recorded cycle's animation card to the screen centre; a cycle without its
    // animation card counts as arrived at once. onComplete runs once, after the last.
    void PlayCenterToScreenAnimation(std::function<void()> onComplete);
    engine::RectTransform* GetAnimationCardControllerRectTransformByCycle(int cycleIndex) const;
    UIRarityAnimationCardController* GetActiveAnimationCardController() const;
    void PlayMoveUpAnimation(int cardIndex);
    void PlayMoveDownAnimation(int cardIndex);

    // Particles from where a zone's experience was earned to the handle; none without a spawn point.
    void OnCleaningZoneXPAdded(float xpAmount, engine::Transform* cleanerSpawnPoint, int particleAmount);
    // The chosen jet's trail length, by its place in the era's jets by water cost.
    void OnWaterJetSelected(DB_WaterJets* waterJet);
    void UpdateParticleLength(float length);
    // The handle's anchored x at a fill: from the fill image's left edge to its right.
    float HandlePositionX(float fill) const;

    // Editor values.
    engine::Ref<engine::Transform> container;
    std::vector<engine::Ref<UIRarityAnimationCardController>> animationCardControllers;
    std::vector<engine::Ref<RarityCard>> rarityCards;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> handle;
    engine::Ref<::Vexa::UI::Core::Components::ResourceBar::UIResourceBarVFX> particleAttraction;
    std::vector<float> particleLengthValues;
    // Played as a skill card starts its flight to its slot.
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbHideBackground;
    float fillAnimationDuration = 0.3f;
    tween::Ease fillEase = tween::Ease::OutQuad;
    float fadeDuration = 0.3f;
    tween::Ease fadeEase = tween::Ease::InOutQuad;

    float LastFillAmount() const { return lastFillAmount; }

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyCycleRules(float fill);
    void HandleFillBarReset();
    void StopFillAnimation();
    void ResetRarityCards();
    void MoveHandle(float fill, bool animated);
    void CreateParticle(engine::Transform* emitter, int particleAmount);

    RarityCycleRecord cycles;
    float lastFillAmount = -1.f;
    bool fillAnimating = false;
    tween::Tween hideFade;  // the fade-out under way or waiting for its delay
    engine::ScopedSubscription xpAdded, waterJetSelected;
};

}  // namespace Vexa::Game::UI::Components
