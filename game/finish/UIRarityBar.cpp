/*
 * Moves a fill image and its handle together and passes fill values to the cycle rules, which
 * answer through the callbacks set in Awake by raising cards, showing an animation card or
 * emptying the bar. UpdateBar tweens to a value and ApplyFillImmediate jumps to it, while Update
 * picks up changes of the image's fill from frame to frame. These paths share lastFillAmount, the
 * fill last handled, and fillAnimating, which tells Update that a tween is running. Experience
 * events only create particles here and do not move the fill. Event subscriptions last from
 * OnEnable to OnDisable.
 */
#include "game/finish/UIRarityBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_WaterJets.h"
#include "game/finish/RarityCard.h"
#include "game/finish/SkillManager.h"
#include "game/finish/UIRarityAnimationCardController.h"
#include "game/track/WaterJetSelectorArea.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/Tween.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIResourceBarVFX.h"

namespace Vexa::Game::UI::Components {

namespace {
// The tolerance grows with the larger value: around 0.5 it is 5e-7, while against 0 even 1e-5
// counts as different. The tiny second term is there so that 0 and 0 compare equal under the
// strict less-than.
bool ApproximatelyEqual(float a, float b) {
    return std::fabs(a - b) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::denorm_min());
}
}  // namespace

using engine::Debug;
using ::Vexa::UI::Core::Components::ResourceBar::UIResourceBarVFX;

void UIRarityBar::Awake() {
    if (!particleAttraction)
        if (auto* found = gameObject()->GetComponentInChildren<UIResourceBarVFX>(true)) {
            particleAttraction = found;
            Debug::Log("[UIRarityBar] Found particleAttraction in children automatically.", this);
        }
    // These have to be in place before the first fill is applied, since the cycle rules reach the
    // cards and the bar only through them.
    cycles.onCycleEnd = [this] { HandleFillBarReset(); };
    cycles.onCardMoveUp = [this](int k) { PlayMoveUpAnimation(k); };
    cycles.onCardMoveDown = [this](int k) { PlayMoveDownAnimation(k); };
    cycles.onAnimationCardShown = [this](int, int k) {
        if (UIRarityAnimationCardController* card = GetActiveAnimationCardController()) card->SetCard(k);
    };
}

// The cycle index wraps around the list, so with three controllers cycle 4 uses controller 1. The
// lookups by earned cycle further down do not wrap.
UIRarityAnimationCardController* UIRarityBar::GetActiveAnimationCardController() const {
    if (animationCardControllers.empty()) return nullptr;
    const int n = static_cast<int>(animationCardControllers.size());
    return animationCardControllers[cycles.CurrentCycleIndex() % n].get();
}

// An index without a card, or an empty slot, is ignored, so the bar may hold fewer cards than the
// rules have steps.
void UIRarityBar::PlayMoveUpAnimation(int cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(rarityCards.size())) return;
    if (RarityCard* card = rarityCards[cardIndex].get()) {
        card->PlayMoveUp();
        card->SetArrowColorClaimed();
    }
}

void UIRarityBar::PlayMoveDownAnimation(int cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(rarityCards.size())) return;
    if (RarityCard* card = rarityCards[cardIndex].get()) card->PlayMoveDown();
}

void UIRarityBar::ResetRarityCards() {
    for (const auto& card : rarityCards)
        if (RarityCard* c = card.get()) c->Reset();
}

// The flag is cleared by hand as well as by the tween's OnKill, so it ends up false even when
// there is no image or no running tween.
void UIRarityBar::StopFillAnimation() {
    if (engine::Image* image = fillImage.get()) tween::Kill(image);
    if (engine::RectTransform* h = handle.get()) tween::Kill(h);
    fillAnimating = false;
}

// Turns a fill of 0 to 1 into the handle's anchored x by measuring the image's world corners in
// the space of the handle's parent. With a left edge at -200, a right edge at 200, an anchor
// offset of 10 and a fill of 0.25, the result is -200 + 400 x 0.25 - 10 = -110.
float UIRarityBar::HandlePositionX(float fill) const {
    engine::Image* image = fillImage.get();
    engine::RectTransform* h = handle.get();
    auto* parent = h ? dynamic_cast<engine::RectTransform*>(h->parent()) : nullptr;
    auto* imageRect = image ? dynamic_cast<engine::RectTransform*>(image->transform()) : nullptr;
    if (!imageRect || !parent) return 0.f;
    const auto corners = imageRect->GetWorldCorners();
    const float left = parent->InverseTransformPoint(corners[0]).x;
    const float right = parent->InverseTransformPoint(corners[2]).x;
    // From the parent's space to the handle's anchored x, which differs from its local x by a
    // fixed offset set by its anchors.
    const float anchorOffset = h->localPosition().x - h->anchoredPosition().x;
    return left + (right - left) * fill - anchorOffset;
}

void UIRarityBar::MoveHandle(float fill, bool animated) {
    engine::RectTransform* h = handle.get();
    // HandlePositionX gives 0 when a part is missing, which is also a valid position, so a missing
    // handle, image or parent is caught here first.
    if (!h || !fillImage || !dynamic_cast<engine::RectTransform*>(h->parent())) return;
    const float x = HandlePositionX(fill);
    // The running slide is dropped in both modes, otherwise it would keep pulling the handle
    // towards its old target.
    tween::Kill(h);
    if (animated) tween::DOAnchorPosX(h, x, fillAnimationDuration).SetEase(fillEase).SetLink(gameObject());
    else h->SetAnchoredPosition({x, h->anchoredPosition().y});
}

void UIRarityBar::ApplyCycleRules(float fill) { cycles.Apply(fill); }

// The cycle rules get the target fill at once and do not wait for the tween to arrive, so cards
// can react while the bar is still moving.
void UIRarityBar::UpdateBar(float fillAmount) {
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    lastFillAmount = fill;
    if (engine::Image* image = fillImage.get()) {
        // The kill has to come before the flag is set: the old tween's OnKill clears fillAnimating
        // and would otherwise undo the new value.
        tween::Kill(image);
        fillAnimating = true;
        tween::DOFillAmount(image, fill, fillAnimationDuration).SetEase(fillEase).SetLink(gameObject()).OnKill([this] {
            fillAnimating = false;
        });
    }
    MoveHandle(fill, true);
    // The rules run last because they can end the cycle and call HandleFillBarReset, which stops
    // the tween started above and sets lastFillAmount to 0. Storing the fill after this call would
    // overwrite that.
    ApplyCycleRules(fill);
}

// Sets the fill without a tween. A running one is stopped first, as it would write over the new
// amount on its next step.
void UIRarityBar::ApplyFillImmediate(float fillAmount) {
    StopFillAnimation();
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    if (engine::Image* image = fillImage.get()) image->SetFillAmount(fill);
    MoveHandle(fill, false);
    lastFillAmount = fill;
    ApplyCycleRules(fill);
}

// Runs when the cycle rules end a cycle. It clears the zone's experience along with the visuals,
// so the next cycle fills from zero. Unlike ResetBar it leaves the cycle state and the animation
// cards alone, so cards shown in earlier cycles stay for the flight to the centre.
void UIRarityBar::HandleFillBarReset() {
    StopFillAnimation();
    if (Managers::SkillManager* skills = Managers::SkillManager::Instance()) skills->ResetCleaningZoneXPForNewCycle();
    if (engine::Image* image = fillImage.get()) image->SetFillAmount(0.f);
    MoveHandle(0.f, false);
    ResetRarityCards();
    lastFillAmount = 0.f;
}

void UIRarityBar::ResetBar() {
    cycles.Reset();
    lastFillAmount = 0.f;
    StopFillAnimation();
    if (engine::Image* image = fillImage.get()) image->SetFillAmount(0.f);
    // The fill empties at once; the handle slides back.
    MoveHandle(0.f, true);
    ResetRarityCards();
    for (const auto& ref : animationCardControllers) {
        UIRarityAnimationCardController* card = ref.get();
        if (!card) continue;
        // Reparenting comes before the card's Reset, because Reset writes a local position that
        // has to be relative to this container.
        if (engine::Transform* parent = container.get()) card->gameObject()->transform()->SetParent(parent, false);
        card->Reset();
    }
}

// Handles a fill that differs from the last one seen, whether a tween or other code moved it.
void UIRarityBar::Update() {
    engine::Image* image = fillImage.get();
    if (!image) return;
    const float current = image->fillAmount();
    if (ApproximatelyEqual(current, lastFillAmount)) return;
    // The handle follows the fill as it moves.
    if (handle) MoveHandle(current, true);
    // During a tween the rules have already had the target from UpdateBar, so the values in
    // between are kept from them. On the way from 0.2 to 0.6, a frame at 0.4 moves the handle
    // only.
    if (!fillAnimating) ApplyCycleRules(current);
    lastFillAmount = current;
}

// The skill manager has to exist by now. If it does not, experience brings no particles until the
// bar is enabled again, while the water jet subscription is made either way.
void UIRarityBar::OnEnable() {
    if (Managers::SkillManager* skills = Managers::SkillManager::Instance()) {
        xpAdded = skills->ActionCleaningZoneXPAdded.SubscribeScoped(
            [this](float xp, engine::Transform* spawn, int particles) { OnCleaningZoneXPAdded(xp, spawn, particles); });
        Debug::Log("[UIRarityBar] Event subscribed to ActionCleaningZoneXPAdded", this);
    } else {
        Debug::LogWarning("[UIRarityBar] SkillManager.Instance is null in OnEnable. Cannot subscribe to event.", this);
    }
    waterJetSelected = ::Vexa::Game::Components::WaterJets::WaterJetSelectorArea::OnWaterJetSelected.SubscribeScoped(
        [this](DB_WaterJets* jet) { OnWaterJetSelected(jet); });
}

void UIRarityBar::OnDisable() {
    StopFillAnimation();
    // A fade-out cut short (the run screen hidden at a level's end) ends at once: stopped where
    // it was, the bar would show through the next level until its first zone.
    if (hideFade.IsActive()) hideFade.Complete();
    if (engine::CanvasGroup* group = canvasGroup.get()) tween::Kill(group);
    // So does a card's step-aside of the backing strip, which would stay away through the next
    // level's zones; the bar's disable comes before its player's, which would stop it there.
    if (auto* stepAside = fbHideBackground.get(); stepAside && stepAside->PlayState() != Qd::Qd_PlayState::Stopped) {
        stepAside->SkipToTheEnd(Qd::Qd_PlayDirection::Forward);
        stepAside->StopAnimation();
    }
    // Both are taken again in OnEnable, so a disabled bar does not react to either event.
    xpAdded.Reset();
    waterJetSelected.Reset();
}

// The fill tween's OnKill writes to this object, so the tween has to be killed while the object
// still exists.
void UIRarityBar::OnDestroy() {
    StopFillAnimation();
    if (engine::CanvasGroup* group = canvasGroup.get()) tween::Kill(group);
}

void UIRarityBar::OnCleaningZoneXPAdded(float, engine::Transform* cleanerSpawnPoint, int particleAmount) {
    // A rail-slide step brings no spawn point and no particles.
    if (!cleanerSpawnPoint) return;
    if (!particleAttraction) {
        Debug::LogWarning("[UIRarityBar] Cannot create particle: particleAttraction is not assigned.", this);
        return;
    }
    if (!handle) {
        Debug::LogWarning("[UIRarityBar] Cannot create particle: handle is null.", this);
        return;
    }
    CreateParticle(cleanerSpawnPoint, particleAmount);
}

// Copies the particle effect onto the top layer canvas and aims it at the handle. The trail length
// comes from the source object, where UpdateParticleLength sets it, so each copy starts with the
// length of the last selected water jet. If a part is missing, a warning is logged and nothing is
// created.
void UIRarityBar::CreateParticle(engine::Transform* emitter, int particleAmount) {
    UIResourceBarVFX* prefab = particleAttraction.get();
    if (!prefab) {
        Debug::LogWarning("[UIRarityBar] Cannot create particle: particleAttraction is not assigned.", this);
        return;
    }
    auto* ui = Managers::UIManager::Instance();
    engine::Transform* topLayer = ui ? ui->TopLayerCanvas() : nullptr;
    if (!topLayer) {
        Debug::LogWarning("[UIRarityBar] Cannot create particle: UIManager.Instance or TopLayerCanvas is null.", this);
        return;
    }
    if (!emitter) {
        Debug::LogWarning("[UIRarityBar] Cannot create particle: emitter transform is null.", this);
        return;
    }
    engine::RectTransform* target = handle.get();
    if (!target) {
        Debug::LogWarning("[UIRarityBar] Cannot create particle: handle is null.", this);
        return;
    }
    engine::GameObject* made = engine::Instantiate(prefab->gameObject(), topLayer);
    if (!made) return;
    made->SetActive(true);
    auto* vfx = made->GetComponent<UIResourceBarVFX>();
    if (!vfx) return;
    engine::ParticleImage* particles = vfx->FlyInParticles();
    // The target is the handle itself and not a position, because the handle goes on moving while
    // particles are in flight.
    if (particles) particles->SetAttractorTarget(target);
    else Debug::LogWarning("[UIRarityBar] Cannot set the particles' target: the copy has no particle image.", this);
    vfx->Setup(particleAmount, 0, emitter, nullptr);
}

// Picks the trail length by the jet's rank in cost within the current era. With costs 30, 10 and
// 20, the jet that costs 20 has index 1 and gets the second entry of particleLengthValues. When a
// lookup fails, the previous length stays.
void UIRarityBar::OnWaterJetSelected(DB_WaterJets* waterJet) {
    if (!waterJet) {
        Debug::LogWarning("[UIRarityBar] OnWaterJetSelected: WaterJet is null.", this);
        return;
    }
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (!era) {
        Debug::LogWarning("[UIRarityBar] OnWaterJetSelected: CurrentEra is null.", this);
        return;
    }
    std::vector<DB_WaterJets*> jets;
    era->FillWaterJets(jets);
    // Empty entries go first because the comparison below reads the cost through the pointer.
    jets.erase(std::remove(jets.begin(), jets.end(), nullptr), jets.end());
    // A stable sort keeps jets of equal cost in the era's order, so their indices do not change
    // between calls.
    std::stable_sort(jets.begin(), jets.end(),
                     [](const DB_WaterJets* a, const DB_WaterJets* b) { return a->WaterCost() < b->WaterCost(); });
    const auto it = std::find(jets.begin(), jets.end(), waterJet);
    if (it == jets.end()) {
        Debug::LogWarning("[UIRarityBar] OnWaterJetSelected: WaterJet " + waterJet->name() +
                              " not found in current Era's WaterJets list.",
                          this);
        return;
    }
    const auto index = static_cast<std::size_t>(it - jets.begin());
    if (index >= particleLengthValues.size()) {
        Debug::LogWarning(fmt::format("[UIRarityBar] OnWaterJetSelected: WaterJet index {0} is out of range for "
                                      "particleLengthValues list (count: {1}).",
                                      index, particleLengthValues.size()),
                          this);
        return;
    }
    UpdateParticleLength(particleLengthValues[index]);
}

void UIRarityBar::UpdateParticleLength(float length) {
    UIResourceBarVFX* prefab = particleAttraction.get();
    if (!prefab) {
        Debug::LogWarning("[UIRarityBar] UpdateParticleLength: particleAttraction is null.", this);
        return;
    }
    engine::ParticleImage* particles = prefab->FlyInParticles();
    if (!particles) {
        Debug::LogWarning("[UIRarityBar] UpdateParticleLength: particleAttraction has no particle image.", this);
        return;
    }
    particles->SetTrailLength(length);
    Debug::Log(fmt::format("[UIRarityBar] Updated particle length to: {0}", length), this);
}

// Fades in from fully transparent, whatever the alpha was, so the bar also disappears at once for
// the length of the delay. A negative delay counts as 0.
void UIRarityBar::Show(float delay) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    tween::Kill(group);
    group->SetAlpha(0.f);
    tween::DOFade(group, 1.f, fadeDuration).SetEase(fadeEase).SetDelay(std::max(delay, 0.f)).SetLink(gameObject());
}

// Fades from the current alpha, unlike Show. Without a canvas group the callback runs at once, so
// the caller's sequence still goes on.
void UIRarityBar::Hide(float delay, std::function<void()> onComplete) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        if (onComplete) onComplete();
        return;
    }
    tween::Kill(group);
    // The tween is kept so that OnDisable can complete it if the bar is disabled halfway.
    hideFade = tween::DOFade(group, 0.f, fadeDuration)
                   .SetEase(fadeEase)
                   .SetDelay(std::max(delay, 0.f))
                   .SetLink(gameObject())
                   .OnComplete([onComplete] {
                       if (onComplete) onComplete();
                   });
}

// Sends the card of each earned cycle to the centre and calls onComplete once, after the last one
// has reported. With nothing earned it is called immediately.
void UIRarityBar::PlayCenterToScreenAnimation(std::function<void()> onComplete) {
    const std::map<int, int> earned = cycles.GetEarnedCardsByCycle();
    if (earned.empty()) {
        if (onComplete) onComplete();
        return;
    }
    const int total = static_cast<int>(earned.size());
    // The counter and the callback are shared because the flights end after this function has
    // returned, and each holds its own copy of oneDone.
    auto completed = std::make_shared<int>(0);
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    auto oneDone = [completed, done, total] {
        if (++*completed == total && *done) (*done)();
    };
    int position = 0;
    for (const auto& [cycle, card] : earned) {
        UIRarityAnimationCardController* controller =
            cycle >= 0 && cycle < static_cast<int>(animationCardControllers.size())
                ? animationCardControllers[cycle].get()
                : nullptr;
        using Type = UIRarityAnimationCardController::CenterToScreenType;
        // Two cards go left and right in cycle order, since the map is sorted by cycle: cycles 0
        // and 2 give Left and Right. One card, or three and more, use Middle.
        const Type type = total == 2 ? (position == 0 ? Type::Left : Type::Right) : Type::Middle;
        ++position;
        // A cycle without a controller counts as finished straight away, otherwise the total would
        // not be reached and onComplete would not run.
        if (!controller) oneDone();
        else controller->PlayCenterToScreen(type, oneDone);
    }
}

// Uses the cycle directly as the index, and gives null for a cycle outside the list or an empty
// slot, so callers have to check the result.
engine::RectTransform* UIRarityBar::GetAnimationCardControllerRectTransformByCycle(int cycleIndex) const {
    if (cycleIndex < 0 || cycleIndex >= static_cast<int>(animationCardControllers.size())) return nullptr;
    UIRarityAnimationCardController* card = animationCardControllers[cycleIndex].get();
    return card ? dynamic_cast<engine::RectTransform*>(card->gameObject()->transform()) : nullptr;
}

}  // namespace Vexa::Game::UI::Components
