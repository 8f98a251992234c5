/*
 * Shows one skill on a card and flies the card into its container slot. Setup and SetCard both
 * fill the texts and icon from the skill row, then set the locked or unlocked look and the slot
 * images. AnimateToContainer plays the show feedback with timed sound and haptic pulses, and its
 * completion starts the move. The row and rarity stored while filling the card are what the slot
 * images are chosen by, so that step must come first.
 */
#include "game/finish/SkillCard.h"

#include <cmath>

#include "animation/ZelvoPlayer.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/finish/RunScreenSkillHooks.h"
#include "game/finish/SkillManager.h"
#include "game/finish/SkillRules.h"
#include "game/finish/UIRarityBar.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

using Vexa::Game::Components::Player::Progress::SkillProgressUnlock;
using Vexa::Game::Managers::SoundType;

std::string SkillCard::FormatValue(float value, eSkillValueEffectType effectType) {
    return Vexa::Game::Managers::SkillRules::FormatValue(value, effectType);
}

// Stores the row, fills the name, value and icon, and returns the icon for the slot images.
// Passive and active skills are separate row types, so the cast decides where rarity, icon and
// value come from.
const engine::Sprite* SkillCard::Present(DB_ViewSkills* skill) {
    skillEntity = skill;
    const engine::Sprite* icon = nullptr;
    if (engine::Text* name = txtName.get()) name->SetText(skill->name());
    engine::Text* value = txtValue.get();
    if (auto* passive = dynamic_cast<DB_SkillsPassive*>(skill)) {
        skillRarity = passive->Rarity();
        icon = passive->DefaultIcon();
        if (value) {
            value->SetText(FormatValue(passive->Value(), passive->EffectType()));
            value->gameObject()->SetActive(true);
        }
    } else if (auto* active = dynamic_cast<DB_SkillsActive*>(skill)) {
        skillRarity = active->Rarity();
        icon = active->DefaultIcon();
        int count = 0;
        const bool crafts = Vexa::Game::Managers::SkillManager::TryGetAddWeaponCraftCount(active, count);
        if (value) {
            // An active skill shows a value only when it adds weapon crafts, for example "+3" for
            // a count of 3; otherwise the value text is hidden.
            if (crafts) value->SetText("+" + std::to_string(count));
            value->gameObject()->SetActive(crafts);
        }
    }
    // A skill without an icon leaves the previous sprite in place.
    if (engine::Image* image = imgIcon.get(); image && icon) image->SetSprite(icon);
    return icon;
}

void SkillCard::ApplyLockLook(DB_ViewSkills* skill, bool unlocked) {
    if (engine::GameObject* content = unlockedContent.get()) content->SetActive(unlocked);
    if (engine::GameObject* content = lockedContent.get()) content->SetActive(!unlocked);
    if (engine::Text* text = txt_LockedContent.get())
        text->SetText(unlocked ? std::string() : SkillProgressUnlock::GetLockedSkillUnlockDescription(skill));
}

// Shows the skill as unlocked without asking the player's progress, and plays the spawn feedback.
void SkillCard::Setup(DB_ViewSkills* skill) {
    if (!skill) {
        engine::Debug::LogError("[SkillCard] Cannot setup: skill is null.");
        return;
    }
    const engine::Sprite* icon = Present(skill);
    ApplyLockLook(skill, true);
    SetupSkillSlotImages(icon);
    if (auto* fb = fbSpawn.get()) fb->PlayAnimation();
}

// Takes the lock state from the player's progress and plays no feedback. A locked skill leaves the
// slot images unchanged.
void SkillCard::SetCard(DB_ViewSkills* skill) {
    if (!skill) {
        engine::Debug::LogError("[SkillCard] Cannot SetCard: skill is null.");
        return;
    }
    const engine::Sprite* icon = Present(skill);
    const bool unlocked = SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(skill);
    ApplyLockLook(skill, unlocked);
    if (unlocked) SetupSkillSlotImages(icon);
}

// The first image gets the card's own icon; the rest get random icons of other unlocked skills of
// the same rarity, and the same icon may appear more than once.
void SkillCard::SetupSkillSlotImages(const engine::Sprite* icon) {
    if (skillSlotImages.empty() || !skillRarity) return;
    if (engine::Image* first = skillSlotImages[0].get()) first->SetSprite(icon);
    std::vector<const engine::Sprite*> candidates;
    auto consider = [&](DB_ViewSkills* row, const engine::Sprite* rowIcon) {
        // The card's own skill is left out here because it already has the first image.
        if (row != skillEntity && SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(row))
            candidates.push_back(rowIcon);
    };
    for (DB_SkillsPassive* row :
         DB_SkillsPassive::FindEntities([&](DB_SkillsPassive* r) { return r->Rarity() == skillRarity; }))
        consider(row, row->DefaultIcon());
    for (DB_SkillsActive* row :
         DB_SkillsActive::FindEntities([&](DB_SkillsActive* r) { return r->Rarity() == skillRarity; }))
        consider(row, row->DefaultIcon());
    // With no other skill to draw from, the remaining images keep their sprites, and the random
    // pick below never sees an empty list.
    if (candidates.empty()) return;
    for (std::size_t i = 1; i < skillSlotImages.size(); ++i) {
        engine::Image* image = skillSlotImages[i].get();
        if (!image) continue;
        // The list size is passed as the upper bound, so the indexing relies on Range excluding
        // it.
        const engine::Sprite* pick = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
        // A candidate's icon may be null, since rows are added without checking it.
        if (pick) image->SetSprite(pick);
    }
}

void SkillCard::AnimateToContainer(engine::RectTransform* startPosition, engine::Transform* targetSlot,
                                   engine::Transform* centerTransform, std::function<void()> onComplete) {
    if (!startPosition || !targetSlot || !centerTransform) {
        engine::Debug::LogError("[SkillCard] Cannot animate: required transforms are null.");
        // The callback still runs, so a caller waiting for the flight is not left hanging.
        if (onComplete) onComplete();
        return;
    }
    engine::Transform* self = gameObject()->transform();
    self->SetPosition(startPosition->position());
    self->SetLocalScale(glm::vec3(scaleCenter));
    auto* show = fbShow.get();
    if (!show) {
        // Without a show feedback there is no completion to wait for, so the card flies at once.
        MoveToSlot(targetSlot, std::move(onComplete));
        return;
    }
    // Ten open pulses that come closer together as the card opens.
    for (int i = 0; i <= 9; ++i) {
        // The delay falls with the cube of the remaining fraction: i = 0 gives 1.8 s, i = 3 about
        // 0.53 s and i = 9 gives 0, so the loop schedules the latest pulse first.
        const float at = 1.8f * std::pow(1.f - static_cast<float>(i) / 9.f, 3.f);
        tween::DOVirtual::DelayedCall(
            at,
            [this] {
                PlayOpenHaptic();
                PlayOpenSound();
            },
            false)
            .SetLink(gameObject());
    }
    // The show animation takes time, so the slot is held by reference and checked again when the
    // flight is due.
    engine::Ref<engine::Transform> slot(targetSlot);
    // The flight runs once, when the show animation completes.
    onFeedbackComplete = [this, slot, onComplete] {
        if (engine::Transform* s = slot.get()) MoveToSlot(s, onComplete);
    };
    if (auto* events = show->GetZelvoPlayerEvents())
        showSubscription = events->AddOnCompletePlayingScoped([this] {
            showSubscription.Reset();  // safe from inside its own notification
            // Moved out and cleared before the call, so the member is already empty if the
            // flight's code sets a new one.
            std::function<void()> run = std::move(onFeedbackComplete);
            onFeedbackComplete = nullptr;
            if (run) run();
        });
    // Started after subscribing, so even a very short animation cannot complete unheard.
    show->PlayAnimation();
}

// Starts hiding the rarity bar's background, then scales the card, moves it and gives it a small
// bounce. The fixed steps take 0.4 s in total, on top of the move duration.
void SkillCard::MoveToSlot(engine::Transform* targetSlot, std::function<void()> onComplete) {
    if (Vexa::Game::UI::Components::UIRarityBar* bar = Vexa::Game::ScreenHooks::RunScreenSkills().rarityBar)
        if (auto* hide = bar->fbHideBackground.get()) hide->PlayAnimation();
    engine::Transform* self = gameObject()->transform();
    engine::Ref<engine::Transform> slot(targetSlot);
    tween::Sequence::Create()
        .Append(tween::DOScale(self, scaleFinal, 0.2f).SetEase(tween::Ease::InOutQuad))
        .Append(tween::DOMove(self, targetSlot->position(), moveToContainerDuration).SetEase(moveEase))
        .Append(tween::DOScale(self, 0.9f, 0.1f).SetEase(tween::Ease::InQuad))
        .Append(tween::DOScale(self, scaleFinal, 0.1f).SetEase(tween::Ease::OutBack))
        .AppendCallback([this, slot, onComplete] {
            engine::Transform* s = slot.get();
            engine::Transform* t = gameObject()->transform();
            // Parenting without keeping the world position, then zeroing the local one, lands the
            // card exactly on the slot even if the slot moved during the flight.
            if (s) t->SetParent(s, false);
            // A canvas card is placed by its anchored position, other transforms by their local
            // position.
            if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(glm::vec2(0.f));
            else t->SetLocalPosition(glm::vec3(0.f));
            // Set again because the new parent's scale now applies and the local scale must end at
            // the final value.
            t->SetLocalScale(glm::vec3(scaleFinal));
            if (onComplete) onComplete();
        })
        .SetLink(gameObject());
}

// Drops the completion handler and the stored flight before killing the tweens, since their
// callbacks capture this card.
void SkillCard::OnDestroy() {
    showSubscription.Reset();
    onFeedbackComplete = nullptr;
    tween::Kill(gameObject());
}

void SkillCard::PlayOpenSound() {
    if (auto* sound = Vexa::Game::Managers::SoundManager::Instance()) sound->PlaySound(SoundType::OpenCard);
}
// Haptics are looked up by the same sound type as the matching sound, so both calls name the same
// event.
void SkillCard::PlayOpenHaptic() {
    if (auto* haptic = Vexa::Game::Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::OpenCard);
}
void SkillCard::PlayClaimSound() {
    if (auto* sound = Vexa::Game::Managers::SoundManager::Instance()) sound->PlaySound(SoundType::ClaimCard);
}
void SkillCard::PlayClaimHaptic() {
    if (auto* haptic = Vexa::Game::Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::ClaimCard);
}
