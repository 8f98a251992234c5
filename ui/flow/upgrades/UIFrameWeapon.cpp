#include "ui/flow/upgrades/UIFrameWeapon.h"

#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_Weapons.h"
#include "game/boot/ScreenHooks.h"
#include "platform/canvas/Image.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookSlot.h"

namespace Vexa::Game::UI::Frames {

namespace {
// The game's weapon icons (slot bar, flights, gates) are instances of the frame templates.
VEXA_LINKED_HOOK const bool kSetupHook = (
    ::Vexa::Game::ScreenHooks::SetupWeaponFrame() =
        [](engine::GameObject* frame, DB_Anvil* rung) {
            if (auto* weaponFrame = frame->GetComponent<UIFrameWeapon>()) weaponFrame->Setup(rung);
        },
    true);
}  // namespace

void UIFrameWeapon::Setup(DB_Anvil* _entity) {
    entity = _entity;
    if (!imgIcon || entity == nullptr) return;
    if (const DB_Weapons* weapon = entity->Weapon()) imgIcon->SetSprite(weapon->DefaultIcon());
}

}  // namespace Vexa::Game::UI::Frames
