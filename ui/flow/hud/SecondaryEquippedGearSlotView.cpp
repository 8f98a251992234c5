/*
 * Shows the equipped weapon's icon and the lock state in a gear slot. Awake keeps the image's
 * first sprite and colour as the fallback, and OnEnable subscribes to loadout changes and two game
 * events until OnDisable drops them. Each notification leads to the same Refresh, which reads the
 * current state from the gear manager, so event payloads are ignored.
 */
#include "ui/flow/hud/SecondaryEquippedGearSlotView.h"

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/gear/DB_Gear.h"
#include "data/gear/DB_PlayerGearInventory.h"
#include "game/meta/gear/GearManager.h"
#include "platform/canvas/Image.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::UI::Components::WeaponSlots {

using Core::Managers::EventManager;
using Managers::GearManager;

void SecondaryEquippedGearSlotView::Awake() {
    if (!weaponIconImage) return;
    defaultWeaponSprite = weaponIconImage->sprite();
    defaultWeaponColor = weaponIconImage->color();
}

void SecondaryEquippedGearSlotView::OnEnable() {
    if (!isSubscribed) {
        loadoutSubscription = GearManager::GetOrCreate()->ActionLoadoutChanged.SubscribeScoped([this] { Refresh(); });
        const auto refresh = [this](const Core::EventPayload* p) { HandleRefreshEvent(p); };
        // Without an event manager or its keys, the loadout subscription alone drives the slot.
        // The flag is set all the same, so these listeners are tried again only after a disable.
        if (EventManager::HasInstance() && DB_EventBus::MetaDefault()) {
            if (DB_EventBus* key = DB_EventBus::E_OnGameManagerInitialize())
                initializeListening = EventManager::Listen(key, refresh);
            if (DB_EventBus* key = DB_EventBus::E_OnLevelComplete())
                levelCompleteListening = EventManager::Listen(key, refresh);
        }
        isSubscribed = true;
    }
    // Catches up with changes made while the view was not subscribed.
    Refresh();
}

void SecondaryEquippedGearSlotView::OnDisable() {
    if (!isSubscribed) return;
    loadoutSubscription.Reset();
    initializeListening.Reset();
    levelCompleteListening.Reset();
    isSubscribed = false;
}

void SecondaryEquippedGearSlotView::HandleRefreshEvent(const Core::EventPayload*) { Refresh(); }

void SecondaryEquippedGearSlotView::Refresh() {
    const GearManager* gear = GearManager::TryGetInstance();
    // A missing manager counts as locked, which shows the lock and the default icon.
    const bool unlocked = gear && gear->IsGearSystemUnlocked();
    if (lockIcon) lockIcon->SetActive(!unlocked);
    if (!weaponIconImage) return;
    if (unlocked) {
        const DB_PlayerGearInventory* stack = gear->GetEquipped(eGearSlotType::Weapon);
        // An empty slot, a stack without gear and gear without an icon all give null here and fall
        // through to the default.
        if (const engine::Sprite* sprite = stack && stack->Gear() ? stack->Gear()->DefaultIcon() : nullptr) {
            weaponIconImage->SetSprite(sprite);
            // White leaves the sprite's own colours untinted, in place of the default colour that
            // may still be set.
            weaponIconImage->SetColor(glm::vec4(1.f));
            return;
        }
    }
    ApplyDefaultIcon();
}

void SecondaryEquippedGearSlotView::ApplyDefaultIcon() {
    if (!weaponIconImage) return;
    weaponIconImage->SetSprite(defaultWeaponSprite);
    weaponIconImage->SetColor(defaultWeaponColor);
}

}  // namespace Vexa::Game::UI::Components::WeaponSlots
