/*
 * Turns water-jet XP into bar range, fill, level texts and backgrounds, with UpdateSlider as the
 * one place where XP becomes capacity levels. Enabling first sets the bar silently from the stored
 * total, then starts listening. After that, an XP event goes to AnimateSliderTo, whose coroutine
 * calls UpdateSlider each frame until the target is reached. The glide's target, position, speed
 * and running flag are shared by these methods, so whatever stops the coroutine must also reset
 * them, as StopGlide does.
 */
#include "ui/pages/stages/UISliderWaterJetEvolver.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <string>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_EvolverCapacity.h"
#include "game/boot/GameManager.h"
#include "game/inventory/IncrementalManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/DOVirtual.h"
#include "ui/flow/bonuses/EvolverCapacitySteps.h"

namespace Vexa::Game::UI::Components::Slider {

using engine::Debug;
using ::Vexa::Core::Managers::EventManager;
using ::Vexa::Game::UI::Bonuses::EvolverCapacitySteps;

namespace {

constexpr float kGlideSeconds = 0.3f;

DB_Era* ProgressEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// Missing progress counts as past the first level; only a known level index of 0 gives false.
bool PastFirstLevel() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress == nullptr || progress->ActualLevelIndex() != 0;
}

void Play(const engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer>& player) {
    if (player) player->PlayAnimation();
}

// The tolerance grows with the values: near 1000 it is about 0.001. The tiny second term keeps it
// above zero when both values are 0, where the strict comparison would otherwise fail.
bool ApproximatelyEqual(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.f);
}

// any_cast matches the exact stored type, so each accepted type is tried in turn. A string is
// parsed from its start ("12.5" gives 12.5); text that does not parse, or another type, gives 0.
float XpOf(const std::any& value) {
    if (const auto* f = std::any_cast<float>(&value)) return *f;
    if (const auto* d = std::any_cast<double>(&value)) return static_cast<float>(*d);
    if (const auto* i = std::any_cast<int>(&value)) return static_cast<float>(*i);
    if (const auto* l = std::any_cast<std::int64_t>(&value)) return static_cast<float>(*l);
    if (const auto* s = std::any_cast<std::string>(&value)) {
        try {
            return std::stof(*s);
        } catch (const std::exception&) {
            return 0.f;
        }
    }
    return 0.f;
}

}  // namespace

void UISliderWaterJetEvolver::OnEnable() {
    UISlider::OnEnable();
    // Outside play mode the bar neither initializes nor subscribes.
    if (!engine::Application::isPlaying()) return;
    StopGlide();
    InitializeSlider();
    _xpListening = EventManager::Listen(DB_EventBus::E_OnEvolverCapacityXPUpdate(),
                                        [this](const ::Vexa::Core::EventPayload* p) { OnEvolverCapacityXPUpdate(p); });
    _levelLoadListening = EventManager::Listen(DB_EventBus::E_OnLevelLoad(),
                                               [this](const ::Vexa::Core::EventPayload* p) { HandleOnLevelLoad(p); });
}

void UISliderWaterJetEvolver::OnDisable() {
    Unsubscribe();
    UISlider::OnDisable();
}

void UISliderWaterJetEvolver::OnDestroy() { Unsubscribe(); }

void UISliderWaterJetEvolver::Unsubscribe() {
    KillHandleTweens();
    StopGlide();
    _xpListening.Reset();
    _levelLoadListening.Reset();
}

// A stopped coroutine never reaches the resets at its own end, so they are repeated here. If the
// running flag stayed set, AnimateSliderTo would only retarget a loop that no longer runs and the
// bar would stand still.
void UISliderWaterJetEvolver::StopGlide() {
    if (glide) StopCoroutine(glide);
    glide = {};
    increaseLoopRunning = false;
    animSpeed = 0.f;
}

void UISliderWaterJetEvolver::InitializeSlider() {
    // While this is set, UpdateSlider stores the levels without playing the level-up feedback or
    // raising the capacity event, so opening the bar does not look like a level gain.
    isInitializing = true;
    DB_Era* era = ProgressEra();
    if (era == nullptr) {
        currentEra = nullptr;
        Debug::LogError("Current era is null. Cannot initialize slider.");
    } else if (era->EvolverCapacity().size() < 2) {
        Debug::LogError("EvolverCapacity table is null or has insufficient entries.");
    } else {
        float xp = 0.f;
        auto* incremental = ::Vexa::Game::Components::StatsIncremental::IncrementalManager::Instance();
        if (DB_IncrementalProperty::E_WaterJetXP() != nullptr && incremental != nullptr)
            xp = incremental->TotalWaterJetXP();
        UpdateSlider(xp);
        UpdateCapacityBGImages();
        SetHandleAlpha(0.f);
    }
    isInitializing = false;
}

void UISliderWaterJetEvolver::UpdateSlider(float _capacityXp) {
    DB_Era* era = ProgressEra();
    if (era == nullptr) {
        currentEra = nullptr;
        Debug::LogError("Current era is null. Cannot update slider.");
        return;
    }
    currentEra = era;
    const std::vector<DB_EvolverCapacity*> rows = era->EvolverCapacity();
    if (rows.empty()) {
        Debug::LogError("EvolverCapacity table is null or empty.");
        return;
    }
    const Bonuses::CapacityLevels levels = EvolverCapacitySteps::GetThresholdCapacityLevels(_capacityXp, rows);
    // Only the levels stored by the last call are compared, so a single step across two thresholds
    // gives one announcement, with the level finally reached.
    const bool changed = levels.current != prevCapacity || levels.next != nextCapacity;
    prevCapacity = levels.current;
    nextCapacity = levels.next;
    if (currentCapacityText) currentCapacityText->SetText(std::to_string(prevCapacity));
    if (nextCapacityText) nextCapacityText->SetText(std::to_string(nextCapacity));
    UpdateCapacityBGImages();
    if (changed && !isInitializing) {
        // The feedback needs the Game state, but the event below goes out in any state.
        const auto* game = ::Vexa::Game::Managers::GameManager::TryGetInstance();
        if (fbLevelUp && game && game->GameState == ::Vexa::Game::Managers::GameManager::eGameState::Game)
            fbLevelUp->PlayAnimation();
        if (DB_EventBus* key = DB_EventBus::E_OnEvolverCapacityUpdate(); key && EventManager::HasInstance()) {
            // The payload holds a plain int: listeners read it with any_cast<int>.
            ::Vexa::Core::EventPayload payload{{"capacity", prevCapacity.get()}};
            EventManager::TriggerEvent(key, payload);
        }
    }
    const int count = static_cast<int>(rows.size());
    const auto threshold = [&rows](int i) {
        return rows[static_cast<size_t>(i)] ? static_cast<float>(rows[static_cast<size_t>(i)]->XP()) : 0.f;
    };
    // Levels count from 1 and rows from 0. With row XPs 0, 100 and 250, levels 2 and 3 give the
    // range 100 to 250. With levels 3 and 4 there is no fourth row, so both ends are 250 and the
    // bar stays at 250 for any XP.
    const float minimum = prevCapacity >= 2 && prevCapacity <= count ? threshold(prevCapacity - 1) : 0.f;
    const float maximum = nextCapacity <= count ? threshold(nextCapacity - 1) : threshold(count - 1);
    SetMinValue(minimum);
    SetMaxValue(maximum);
    // std::clamp requires its upper bound not to be below the lower one, hence the inner max.
    SetValue(std::clamp(_capacityXp, minimum, std::max(minimum, maximum)));
}

void UISliderWaterJetEvolver::UpdateCapacityBGImages() {
    const DB_Era* era = ProgressEra();
    if (era == nullptr) return;
    const std::vector<DB_EvolverCapacity*> rows = era->EvolverCapacity();
    auto apply = [&rows](engine::Image* image, int level) {
        // A level without a row, such as the next level after the last one, leaves the image's
        // present sprite in place.
        if (image == nullptr || level < 1 || level > static_cast<int>(rows.size())) return;
        const DB_EvolverCapacity* row = rows[static_cast<size_t>(level - 1)];
        if (row != nullptr && row->IconBGSprite() != nullptr) image->SetSprite(row->IconBGSprite());
    };
    apply(currentCapacityBGImage.get(), prevCapacity);
    apply(nextCapacityBGImage.get(), nextCapacity);
}

void UISliderWaterJetEvolver::OnEvolverCapacityXPUpdate(const ::Vexa::Core::EventPayload* _payload) {
    if (_payload == nullptr) return;
    const auto it = _payload->find("xp");
    if (it == _payload->end()) return;
    const float xp = XpOf(it->second);
    if (isInitializing) UpdateSlider(xp);
    else AnimateSliderTo(xp);
}

void UISliderWaterJetEvolver::AnimateSliderTo(float _target) {
    // A running glide is redirected instead of starting a second coroutine. Speed may only rise:
    // going from 10 to 40 runs at 100 per second; a new target of 80 at position 20 raises it to
    // 200, while a target of 25 keeps 100 and arrives sooner.
    if (increaseLoopRunning) {
        animTargetValue = _target;
        animSpeed = std::max<float>(animSpeed, std::fabs(_target - animCurrentValue) / kGlideSeconds);
        return;
    }
    animCurrentValue = value();
    animTargetValue = _target;
    animSpeed = std::max<float>(animSpeed, std::fabs(_target - animCurrentValue) / kGlideSeconds);
    // An inactive object gets the final value at once, without a coroutine.
    if (!isActiveAndEnabled()) {
        UpdateSlider(_target);
        return;
    }
    increaseLoopRunning = true;
    glide = StartCoroutine(DOAsyncIncreaseLoop());
}

engine::Routine UISliderWaterJetEvolver::DOAsyncIncreaseLoop() {
    SetHandleAlpha(1.f);
    Play(fbIncrease);
    for (;;) {
        // The loop tests its own position, not the slider's value, which UpdateSlider clamps to
        // the band. With XP above the last threshold, the clamped value would never meet the
        // target and the loop would not end.
        if (ApproximatelyEqual(animTargetValue, animCurrentValue)) {
            UpdateSlider(animTargetValue);
            SetHandleAlpha(0.f);
            if (fbIncrease) fbIncrease->StopAnimation();
            break;
        }
        const float step = animSpeed * engine::Time::deltaTime();
        // The min and max stop a long frame from overshooting the target in either direction.
        if (animCurrentValue < animTargetValue)
            animCurrentValue = std::min<float>(animCurrentValue + step, animTargetValue);
        else animCurrentValue = std::max<float>(animCurrentValue - step, animTargetValue);
        // Each intermediate value passes through the full update, so a level change is announced
        // when the glide crosses the threshold, not when the XP event arrives.
        UpdateSlider(animCurrentValue);
        co_yield nullptr;
    }
    increaseLoopRunning = false;
    animSpeed = 0.f;
    glide = {};
}

void UISliderWaterJetEvolver::KillHandleTweens() {
    if (handleImageTweener.IsActive()) handleImageTweener.Kill();
    handleImageTweener = tween::Tween{};
    if (handleParticleTweener.IsActive()) handleParticleTweener.Kill();
    handleParticleTweener = tween::Tween{};
}

// The handle's image and its particles' start colour fade together; the colour keeps its hue.
void UISliderWaterJetEvolver::SetHandleAlpha(float _alpha) {
    // The previous fades end first, otherwise a fade-out from one glide and a fade-in for the next
    // would both write the alpha.
    KillHandleTweens();
    if (handleImage) handleImageTweener = tween::DOFade(handleImage.get(), _alpha, 0.2f);
    if (engine::ParticleImage* particle = handleParticle.get()) {
        // The fade callback outlives this call, so it holds a Ref and checks it at each step
        // instead of keeping the raw pointer.
        const engine::Ref<engine::ParticleImage> target(particle);
        handleParticleTweener = tween::DOVirtual::Float(particle->startColor().a, _alpha, 0.2f, [target](float a) {
                                    if (engine::ParticleImage* p = target.get()) {
                                        glm::vec4 colour = p->startColor();
                                        colour.a = a;
                                        p->SetStartColor(colour);
                                    }
                                }).SetLink(particle->gameObject());
    }
}

void UISliderWaterJetEvolver::HandleOnLevelLoad(const ::Vexa::Core::EventPayload*) {
    Debug::Log("HandleOnLevelLoad -SliderWaterJetEvolver");
    if (fbReadyForMove && PastFirstLevel()) {
        fbReadyForMove->PlayAnimation();
        Debug::Log("fbReadyForMove played");
    }
}

// The first level expands the bar in place of the sideways move used on later levels; missing
// progress also takes the sideways move.
void UISliderWaterJetEvolver::PlayExpandFeedback() {
    if (!PastFirstLevel()) Play(fbExpand);
    else Play(fbMoveToSide);
}

void UISliderWaterJetEvolver::PlayCollapseFeedback() { Play(fbCollapse); }

}  // namespace Vexa::Game::UI::Components::Slider
